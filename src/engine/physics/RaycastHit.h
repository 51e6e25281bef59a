#pragma once

#include <glm/glm.hpp>

namespace engine {

class Collider;

// The nearest collider found by a ray or box cast. `collider` points at a live collider when the
// query returns, and is not to be kept past the current frame (hold a Ref<Collider> instead).
struct RaycastHit {
    Collider* collider = nullptr;
    // World point of contact on the collider's surface.
    glm::vec3 point{0.0f};
    // Unit surface normal at the point, pointing back towards the caster.
    glm::vec3 normal{0.0f};
    // World units travelled along the cast direction before the contact.
    float distance = 0.0f;
};

}  // namespace engine
