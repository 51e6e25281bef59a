#pragma once

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

// A box-shaped collider; the box turns and scales with its object.
class BoxCollider : public Collider {
public:
    // Edge lengths along local x, y, z, local units; each must be positive (a zero or negative
    // length is reported and clamped to 0.001).
    glm::vec3 size{1.0f};

    Shape LocalShape() const override;
};

}  // namespace engine
