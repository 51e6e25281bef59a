#pragma once

#include <array>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/assets/EnumNames.h"

namespace engine {

// A point of a rectangle by its corners, edge middles and centre. Screen controls use it for the
// screen corner they hang from; text uses it for the point of the text block that sits at the
// object's origin (and so for the alignment of its lines).
enum class Anchor { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

template <>
struct EnumNames<Anchor> {
    static constexpr std::array<std::string_view, 9> names = {
        "topLeft", "top",        "topRight", "left",       "center",
        "right",   "bottomLeft", "bottom",   "bottomRight"};
};

// Where the anchor lies in a unit square with the origin at the bottom left: (0, 1) for TopLeft,
// (0.5, 0.5) for Center.
inline glm::vec2 AnchorPoint(Anchor anchor) {
    int index = static_cast<int>(anchor);
    return {static_cast<float>(index % 3) * 0.5f, 1.0f - static_cast<float>(index / 3) * 0.5f};
}

}  // namespace engine
