#pragma once

#include <glm/glm.hpp>

namespace engine {

// What a pointer handler is told about one pointer down, up, enter or exit. Screen positions are
// in pixels of the drawable with the origin at the bottom left (the viewport's orientation
// scaled by the screen size). Only valid during the call that receives it.
struct PointerEvent {
    // The pointer: 0 is the mouse, touches and scripted pointers have ids from 1.
    int pointerId = 0;
    // Where the pointer is now, pixels.
    glm::vec2 position{0.0f};
    // Where the pointer went down, pixels (equal to position when it is not pressed).
    glm::vec2 pressPosition{0.0f};
    // Whether the pointer is held down (false in the up event itself).
    bool pressed = false;
    // Whether a collider under the pointer was hit; worldPoint is then the hit point in world
    // units and hitDistance its distance from the camera.
    bool hasWorldPoint = false;
    glm::vec3 worldPoint{0.0f};
    float hitDistance = 0.0f;
};

}  // namespace engine
