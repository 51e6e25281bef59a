#include "game/camera/CameraMovementMultiplayer.h"

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/flow/LevelManager.h"
#include "game/player/MyPlayerCharacter.h"

namespace game {
namespace {

constexpr const char* kLevelManager = "LevelManager";

}  // namespace

void CameraMovementMultiplayer::Start() {
    FollowCamera::Start();
    // Every level has its manager under this name, so the camera template needs no reference.
    if (!level)
        if (engine::Object* manager = GetObject().GetWorld().Find(kLevelManager))
            level = manager->GetComponent<LevelManager>();
    if (!level)
        engine::Log::Error("CameraMovementMultiplayer on " + GetObject().Path() +
                           " has no level manager and stays where it is");
}

void CameraMovementMultiplayer::LateUpdate() {
    if (!level)
        return;
    float sumX = 0.0f;
    float sumY = 0.0f;
    int count = 0;
    for (const engine::Ref<MyPlayerCharacter>& player : level->players) {
        // The manager drops destroyed characters itself; until then an empty handle just
        // does not count.
        if (!player)
            continue;
        glm::vec3 position = player->GetTransform().Position();
        sumX += position.x;
        sumY += position.y;
        ++count;
    }
    if (count == 0)
        return;
    Frame(sumX / static_cast<float>(count), sumY / static_cast<float>(count));
}

}  // namespace game
