/*
 * Registers the level screen's component types under text names, together with the fields and the
 * one method that can be reached by name.
 */
#include "game/hud/HudComponents.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/scene/Object.h"
#include "game/flow/LevelManager.h"
#include "game/hud/LevelHint.h"
#include "game/hud/LevelHud.h"
#include "game/hud/TapPrompt.h"

namespace game {

void RegisterHudComponents(engine::ComponentRegistry& registry) {
    // The strings stand apart from the C++ identifiers, so renaming a member in code does not
    // change its registered name.
    registry.AddComponent<LevelHud>("LevelHud", [](auto& type) {
        type.Field("level", &LevelHud::level).Method("Pause", &LevelHud::Pause);
    });
    registry.AddComponent<LevelHint>("LevelHint",
                                     [](auto& type) { type.Field("id", &LevelHint::id); });
    registry.AddComponent<TapPrompt>("TapPrompt", [](auto& type) {
        type.Field("target", &TapPrompt::target).Field("hintId", &TapPrompt::hintId);
    });
}

}  // namespace game
