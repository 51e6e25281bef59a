#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule-shaped collider along its object's local y axis. The scale's y applies to the
// height, the larger of its x and z to the radius.
class CapsuleCollider : public Collider {
public:
    // Radius in local units; must be positive (reported and clamped to 0.001 otherwise).
    float radius = 0.5f;
    // Length from end to end, caps included, local units; at least twice the radius (a shorter
    // capsule is reported and becomes a sphere).
    float height = 2.0f;

    Shape LocalShape() const override;
};

}  // namespace engine
