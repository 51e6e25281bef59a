#pragma once

#include <cmath>
#include <compare>

#include <glm/glm.hpp>

namespace game {

// One cell of the level grid: the unit square from (x, y) to (x + 1, y + 1) on the play plane,
// world units. A level cube fills one cell; every piece the editor places snaps to one.
struct Cell {
    int x = 0;
    int y = 0;

    auto operator<=>(const Cell&) const = default;

    // The cell that holds a point of the play plane, world units.
    static Cell At(glm::vec2 point) {
        return {static_cast<int>(std::floor(point.x)), static_cast<int>(std::floor(point.y))};
    }
    // The bottom-left corner and the middle, world units.
    glm::vec2 Corner() const { return {static_cast<float>(x), static_cast<float>(y)}; }
    glm::vec2 Middle() const { return Corner() + glm::vec2(0.5f); }
};

}  // namespace game
