/*
 * Tells the component registry which flow components exist, the string name each goes by, and
 * which of their members can be reached by name. Each call pairs a type with a lambda that fills
 * in its type builder; SceneTransitions has no such members and passes none. State left out here,
 * such as the roster and tap count of LevelManager, is set up by the components themselves at run
 * time.
 */
#include "game/flow/FlowComponents.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Material.h"
#include "game/flow/ButtonCallback.h"
#include "game/flow/Gate.h"
#include "game/flow/LevelCubes.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelMoments.h"
#include "game/flow/PlaneSky.h"
#include "game/flow/ResetPlane.h"
#include "game/flow/SceneTransitions.h"
#include "game/flow/ScenesData.h"
#include "game/flow/StartScene.h"
#include "toolkit/animation/CharacterState.h"

namespace game {

void RegisterFlowComponents(engine::ComponentRegistry& registry) {
    registry.AddComponent<StartScene>("StartScene", [](auto& type) {
        type.Field("characters", &StartScene::characters)
            .Field("scenesData", &StartScene::scenesData);
    });
    // The one registration with an explicit order: Start of LevelManager fills `players` and sets
    // the level number, so it has to run ahead of the components that read them.
    registry.AddComponent<LevelManager>(
        "LevelManager", LevelManager::kExecutionOrder,
        [](auto& type) { type.Field("scenesData", &LevelManager::scenesData); });
    registry.AddComponent<SceneTransitions>("SceneTransitions");
    // The effects and cheerState may stay unset: LevelMoments tests each before use and leaves
    // that part out.
    registry.AddComponent<LevelMoments>("LevelMoments", [](auto& type) {
        type.Field("goalSound", &LevelMoments::goalSound)
            .Field("fallSound", &LevelMoments::fallSound)
            .Field("goalEffect", &LevelMoments::goalEffect)
            .Field("fallEffect", &LevelMoments::fallEffect)
            .Field("cheerState", &LevelMoments::cheerState);
    });
    registry.AddComponent<Gate>("Gate", [](auto& type) { type.Field("level", &Gate::level); });
    registry.AddComponent<LevelCubes>(
        "LevelCubes", [](auto& type) { type.Field("material", &LevelCubes::material); });
    registry.AddComponent<ResetPlane>("ResetPlane",
                                      [](auto& type) { type.Field("level", &ResetPlane::level); });
    registry.AddComponent<PlaneSky>("PlaneSky",
                                    [](auto& type) { type.Field("level", &PlaneSky::level); });
    registry.AddComponent<ButtonCallback>("ButtonCallback", [](auto& type) {
        type.Field("levelManager", &ButtonCallback::levelManager)
            .Method("OnClickList", &ButtonCallback::OnClickList)
            .Method("OnClickRetry", &ButtonCallback::OnClickRetry);
    });
}

}  // namespace game
