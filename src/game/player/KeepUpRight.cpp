/*
 * Takes the rotation once at start and writes that same quaternion back in each LateUpdate, so
 * nothing accumulates; the dump converts it to Euler angles.
 */
#include "game/player/KeepUpRight.h"

#include <nlohmann/json.hpp>

#include "engine/scene/Transform.h"

namespace game {

void KeepUpRight::Start() {
    _initialRotation = GetTransform().Rotation();
}

void KeepUpRight::LateUpdate() {
    GetTransform().SetRotation(_initialRotation);
}

void KeepUpRight::DumpState(nlohmann::json& state) const {
    glm::vec3 angles = engine::QuatToEuler(_initialRotation);
    state["initialRotation"] = {angles.x, angles.y, angles.z};
}

}  // namespace game
