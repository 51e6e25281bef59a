/*
 * Asks Placement whether a piece or a cube may go at a spot in the new level and checks the reason
 * it returns, where an empty string means allowed. Candidates are passed in without being added to
 * the document, so the cases of the table cannot affect each other. The test of the character
 * limit does add pieces first, to fill the level up.
 */
#include <gtest/gtest.h>

#include "game/editor/EditorFixtures.h"
#include "game/editor/Placement.h"

namespace {

using game::LevelDocument;
using game::PieceKind;

// Sets only the kind and position; the other fields keep the defaults of Piece.
game::Piece Candidate(PieceKind kind, glm::vec3 position) {
    game::Piece piece;
    piece.kind = kind;
    piece.position = position;
    return piece;
}

TEST(PlacementTest, RefusesImpossiblePlacements) {
    // The new level: floor cells y -3..-1 from x -11 to 10, the character at (-8.5, 0), the
    // gate at (8.5, 0), arrows at (-9.5, -1.5) and (-7.5, -1.5) in front of the floor.
    LevelDocument level = test::NewLevel();
    struct Case {
        const char* name;
        PieceKind kind;
        glm::vec3 position;
        const char* refusal;  // a part of the reason, or empty when allowed
    };
    // Positions are chosen close to the limits. The box at (-8.5, 1.5) meets the character's upper
    // half, and the arrow at x -8.5 is one unit from its neighbours at -9.5 and -7.5, which is too
    // near.
    const Case cases[] = {
        {"a box on the floor", PieceKind::Box, {0.5f, 0.5f, 0.0f}, ""},
        {"a box in the floor", PieceKind::Box, {0.5f, -0.5f, 0.0f}, "cube"},
        {"a box in the character", PieceKind::Box, {-8.5f, 1.5f, 0.0f}, "Player"},
        {"a box in the gate", PieceKind::Box, {8.5f, 0.5f, 0.0f}, "Gate"},
        {"a character on the floor", PieceKind::Player, {-2.5f, 0.0f, 0.0f}, ""},
        {"an arrow in front of the floor", PieceKind::Arrow, {-3.5f, -1.5f, -0.8f}, ""},
        {"an arrow on another", PieceKind::Arrow, {-8.5f, -1.5f, -0.8f}, "Arrow"},
        {"an arrow below the view at 21:9", PieceKind::Arrow, {0.5f, -4.5f, -0.8f}, "21:9"},
        {"an arrow past the right edge at 21:9", PieceKind::Arrow, {11.5f, 3.5f, -0.8f}, "right"},
        {"an arrow under the retry button", PieceKind::Arrow, {9.5f, 5.5f, -0.8f}, "retry"},
        {"a marker in the floor", PieceKind::Marker, {3.5f, -1.0f, 0.0f}, "cube"},
        {"a platform in the floor", PieceKind::Platform, {0.5f, -0.25f, 0.0f}, "cube"},
        {"a box outside the building area", PieceKind::Box, {60.5f, 0.5f, 0.0f}, "outside"},
    };
    for (const Case& c : cases) {
        std::string problem = game::Placement::PieceProblem(level, Candidate(c.kind, c.position));
        // An allowed case needs a branch of its own, because searching for an empty string
        // succeeds in every text and would let a refusal pass.
        if (std::string(c.refusal).empty())
            EXPECT_EQ(problem, "") << c.name;
        else
            EXPECT_NE(problem.find(c.refusal), std::string::npos) << c.name << ": " << problem;
    }
}

TEST(PlacementTest, AtMostFourCharacters) {
    LevelDocument level = test::NewLevel();
    // The new level already has one character, so these three make four and the candidate below
    // would be the fifth.
    for (float x : {-6.5f, -4.5f, -2.5f}) {
        LevelDocument::PiecePlan plan;
        plan.kind = PieceKind::Player;
        plan.position = {x, 0.0f, 0.0f};
        level.Add(plan);
    }
    std::string problem =
        game::Placement::PieceProblem(level, Candidate(PieceKind::Player, {0.5f, 0.0f, 0.0f}));
    EXPECT_NE(problem.find("at most 4"), std::string::npos) << problem;
    // Moving one of the four is no fifth.
    EXPECT_EQ(game::Placement::PieceProblem(level, Candidate(PieceKind::Player, {0.5f, 0.0f, 0.0f}),
                                            "Player"),
              "");
}

TEST(PlacementTest, CubesKeepOutOfWhatStandsOnThePlayPlane) {
    LevelDocument level = test::NewLevel();
    // The character's feet at (-8.5, 0) are in the cell column from x -9 to -8. It fills rows 0
    // and 1 of that column, and row 2 is free again.
    EXPECT_NE(game::Placement::CubeProblem(level, {-9, 0}), "") << "the character's feet";
    EXPECT_NE(game::Placement::CubeProblem(level, {-9, 1}), "") << "the character's head";
    EXPECT_EQ(game::Placement::CubeProblem(level, {-9, 2}), "") << "above the character";
    EXPECT_EQ(game::Placement::CubeProblem(level, {0, 0}), "");
    EXPECT_NE(game::Placement::CubeProblem(level, {0, 40}), "");
}

}  // namespace
