#pragma once

#include <array>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

namespace game {

// Everything a level is made of that the editor places, one palette tool each (a symbol's
// marker is placed by the symbol tool, the two rotation buttons by one tool).
enum class PieceKind {
    Cube,
    Box,
    Player,
    Gate,
    Arrow,
    Dash,
    Symbol,
    Marker,
    Switch,
    RotateLeft,
    RotateRight,
    NoEntry,
    Platform,
    Arrow4,
    WalkLight,
};

// Which way an arrow or a dash button points, and so what it does: walk or dash that way
// (up jumps, down crouches for arrows).
enum class Facing { Left, Right, Up, Down };

// Which pieces may not overlap: two pieces of one layer never share space. Play holds what
// stands on the play plane and collides (cubes, boxes, characters, the gate, platforms, the
// switch box); Front the control buttons standing in front of it; Region the no-entry regions
// and the symbol's marker, which also keep out of cubes.
enum class PieceLayer { Play, Front, Region };

// How a platform moves (its template): eased back and forth, on the centred schedule, or as a
// rigid-body cart that pushes what it meets.
enum class PlatformVariant { Eased, Centred, Cart };

// The Euler angles (degrees) that make an arrow or dash button point `facing` (LEVELS.md).
inline glm::vec3 FacingRotation(Facing facing) {
    switch (facing) {
        case Facing::Left:
            return {0.0f, 90.0f, 0.0f};
        case Facing::Right:
            return {180.0f, 90.0f, 0.0f};
        case Facing::Up:
            return {90.0f, 90.0f, 0.0f};
        case Facing::Down:
            return {-90.0f, 90.0f, 0.0f};
    }
    return {0.0f, 90.0f, 0.0f};
}

// The facing that authored Euler angles give (the x angle decides), or none for angles that
// are no quarter turn.
std::optional<Facing> FacingOf(const glm::vec3& eulerDegrees);

// "Left", "Right", "Up", "Down": how names and messages say it.
std::string_view FacingName(Facing facing);

}  // namespace game
