#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere-shaped collider. The largest axis of the object's scale scales the radius.
class SphereCollider : public Collider {
public:
    // Radius in local units; must be positive (reported and clamped to 0.001 otherwise).
    float radius = 0.5f;

    Shape LocalShape() const override;
};

}  // namespace engine
