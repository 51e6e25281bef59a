#include "game/camera/FollowCamera.h"

#include <nlohmann/json.hpp>

#include "engine/scene/Transform.h"

namespace game {

glm::vec3 FollowCamera::FramedPosition(float followedX, float followedY) const {
    float candidateY = yIsFixed ? y : followedY + yOffset;
    // Also a fixed height below yOffset is lifted: the camera never looks from under the floor.
    float newY = candidateY > yOffset ? candidateY : yOffset;
    // Written out rather than std::clamp, which has no answer when minX > maxX.
    float newX = followedX < minX ? minX : (followedX > maxX ? maxX : followedX);
    return {newX, newY, z};
}

void FollowCamera::Start() {
    glm::vec3 position = GetTransform().Position();
    y = position.y;
    z = position.z;
}

void FollowCamera::DumpState(nlohmann::json& state) const {
    state["y"] = y;
    state["z"] = z;
}

void FollowCamera::Frame(float followedX, float followedY) {
    GetTransform().SetPosition(FramedPosition(followedX, followedY));
}

}  // namespace game
