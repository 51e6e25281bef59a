/*
 * Gives the controller and the collider one shared height and centre, so the two shapes agree.
 */
#include "game/actions/CapsuleResize.h"

#include <glm/glm.hpp>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Object.h"

namespace game {

void ResizeCapsule(engine::Object& character, float height) {
    // A centre at half the height puts the bottom at y = 0: height 2 gives a centre at y = 1.
    const glm::vec3 center{0.0f, height * 0.5f, 0.0f};
    if (auto* controller = character.GetComponent<engine::CharacterController>()) {
        controller->height = height;
        controller->center = center;
    }
    if (auto* capsule = character.GetComponentInChildren<engine::CapsuleCollider>()) {
        capsule->height = height;
        capsule->center = center;
    }
}

}  // namespace game
