#pragma once

#include <string>

#include <glm/glm.hpp>

#include "game/editor/PieceKind.h"

namespace game {

// One piece of a level as the editor sees it: what it is, where it stands and the settings the
// editor can change. Read from the level's entries (LevelDocument); world units and the world
// axes of DESIGN.md section 3.
struct Piece {
    PieceKind kind = PieceKind::Box;
    // The object's path in the level ("Geometry/Box2"); the piece's identity.
    std::string path;
    // Where its object stands, world units.
    glm::vec3 position{0.0f};
    // Arrows and dash buttons.
    Facing facing = Facing::Left;
    // No-entry regions: width and height, world units.
    glm::vec2 size{1.0f, 1.0f};
    // Platforms: the schedule, the axis of travel (0 x, 1 y) and its ends (world coordinates
    // of the platform's middle on that axis).
    PlatformVariant variant = PlatformVariant::Eased;
    int axis = 0;
    float min = 0.0f;
    float max = 0.0f;
    // The object a piece names: a symbol's marker, a switch box's or four-way arrow's character.
    std::string link;
    // Whether it is a child of "Geometry" (else at the top of the level).
    bool inGeometry = false;

    // The room it takes on its layer (PieceCatalogue), world units.
    glm::vec2 FootprintMin() const;
    glm::vec2 FootprintMax() const;
    // A platform's middle at one end of its path (0: min, 1: max).
    glm::vec3 PathEnd(int end) const;
};

}  // namespace game
