/*
 * Hands the target's world x and y to Frame in each late update, once Start has stored the
 * camera's own height and depth.
 */
#include "game/camera/CameraMovement.h"

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace game {

void CameraMovement::Start() {
    FollowCamera::Start();
    if (!target)
        engine::Log::Error("CameraMovement on " + GetObject().Path() +
                           " has no target and stays where it is");
}

void CameraMovement::LateUpdate() {
    if (!target)
        return;
    // The target's z is dropped, as Frame keeps the camera's starting depth.
    glm::vec3 followed = target->GetTransform().Position();
    Frame(followed.x, followed.y);
}

}  // namespace game
