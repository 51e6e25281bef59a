#pragma once

#include <glm/glm.hpp>

namespace game {

// What a player character's foot sensor reads of the moving support it steps off: the support's
// displacement over the last physics step (world units per step, not per second). Implemented
// by the moving platforms, beside the component that moves them; found on the support's object.
class PlatformMotion {
public:
    virtual ~PlatformMotion() = default;
    // Zero while the support rests or was blocked in the last step.
    virtual glm::vec3 LastStepDisplacement() const = 0;
};

}  // namespace game
