#pragma once

#include <glm/glm.hpp>

namespace engine {

// A rectangle on the screen in pixels, origin at the bottom left of the drawable, y up (the same
// orientation as viewport coordinates).
struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    // Whether a point in pixels lies inside: left and bottom edges included, right and top not.
    bool Contains(glm::vec2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
};

}  // namespace engine
