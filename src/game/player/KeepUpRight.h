#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"

namespace game {

// Keeps an object's world rotation as it was at level start, whatever its parents do: late in
// every frame, after every Update, the rotation is set back. The position is left alone.
// Main thread only.
class KeepUpRight : public engine::Component {
public:
    void Start() override;
    void LateUpdate() override;
    void DumpState(nlohmann::json& state) const override;

private:
    // The world rotation captured at start.
    glm::quat _initialRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game
