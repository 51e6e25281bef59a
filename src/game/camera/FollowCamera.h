#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Component.h"

namespace game {

// What the two follow cameras share: the camera object moves only in x, kept in [minX, maxX], and
// in y, kept at or above yOffset; its depth and rotation stay as they were at start. The camera
// moves late in each frame, after the characters have moved. World units; main thread only.
class FollowCamera : public engine::Component {
public:
    // Added to the followed height, and the lowest height the camera takes; authored.
    float yOffset = 1.0f;
    // The camera's height at start, held instead of following when yIsFixed; taken at start.
    float y = 0.0f;
    // The camera's depth at start, kept for ever; taken at start.
    float z = 0.0f;
    // Lowest and highest camera x; authored.
    float minX = 0.0f;
    float maxX = 0.0f;
    // Holds the start height instead of following the followed point's height; authored.
    bool yIsFixed = false;

    // Where the camera stands to frame the followed point (followedX, followedY).
    glm::vec3 FramedPosition(float followedX, float followedY) const;

    void Start() override;
    void DumpState(nlohmann::json& state) const override;

protected:
    // Puts the camera object at FramedPosition(followedX, followedY).
    void Frame(float followedX, float followedY);
};

}  // namespace game
