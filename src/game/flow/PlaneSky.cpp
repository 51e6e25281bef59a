/*
 * Handles a player character that reaches the volume above the level. It is taken off the roster
 * first, then flagged and dropped near the camera. The removal decides what happens below: with
 * two characters in play, one reaching the sky leaves a roster of one, so its later fall into
 * ResetPlane restarts the level.
 */
#include "game/flow/PlaneSky.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/flow/LevelManager.h"
#include "game/player/MyPlayerCharacter.h"

namespace game {

void PlaneSky::OnTriggerEnter(engine::Collider& other) {
    engine::Object& object = other.GetObject();
    if (!object.CompareTag(LevelManager::kPlayer))
        return;
    auto* player = object.GetComponent<MyPlayerCharacter>();
    if (!player)
        return;
    if (level)
        level->RemovePlayerFromList(*player);
    player->hitTheSky = true;
    DropPlayerFromTheSky(*player);
}

void PlaneSky::DropPlayerFromTheSky(MyPlayerCharacter& player) {
    engine::Log::Info("DropPlayerFromTheSky");
    // Through the locomotion, so that it keeps the new facing instead of turning back.
    player.GetLocomotion().SetRotation(glm::quat(glm::radians(glm::vec3(0.0f, 180.0f, 0.0f))));
    // Without a main camera there is no reference point, so the character has been turned but
    // stays where it is.
    engine::Camera* camera = engine::Camera::Main();
    if (!camera)
        return;
    engine::CharacterController* controller = player.Controller();
    // A disabled controller is placed without sweeping through what lies between.
    if (controller)
        controller->SetEnabled(false);
    // The offset runs along the world axes, whatever way the camera looks: a camera at (0, 10,
    // -20) drops the character at (0, 15, -18).
    player.GetTransform().SetPosition(camera->GetTransform().Position() +
                                      glm::vec3(0.0f, kDropHeight, kDropDepth));
    if (controller)
        controller->SetEnabled(true);
}

}  // namespace game
