#pragma once

#include <string>
#include <string_view>

#include "game/editor/Cell.h"
#include "game/editor/LevelDocument.h"
#include "game/editor/Piece.h"

namespace game {

// The editor's test of what a level can hold: no two things in one place (two pieces of one
// layer overlapping, a piece of the play plane or a region in a cube), no control that a player
// at 21:9 could not see whole or that lies under a screen button, at most four characters, and
// nothing outside the area a level is built in. Each answer is the reason in words, or empty
// when the placement is fine.
class Placement {
public:
    // The area pieces and cubes may be placed in, world units.
    static constexpr int kMinX = -40;
    static constexpr int kMaxX = 40;
    static constexpr int kMinY = -12;
    static constexpr int kMaxY = 16;
    static constexpr int kMostCharacters = 4;

    // Whether `piece` may stand where it says; `ignore` (a path) is left out of the test, so a
    // piece being moved does not meet itself.
    static std::string PieceProblem(const LevelDocument& level, const Piece& piece,
                                    std::string_view ignore = {});
    // Whether a cube may fill `cell`.
    static std::string CubeProblem(const LevelDocument& level, Cell cell);
    // Whether a control at this place is fair to see and tap at the widest shape.
    static std::string ControlViewProblem(const LevelDocument& level, const Piece& piece);
    // How messages name a piece: its object's name ("Box2").
    static std::string NameOf(std::string_view path);
};

}  // namespace game
