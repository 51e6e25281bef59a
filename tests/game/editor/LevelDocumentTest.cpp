/*
 * Checks the level document: a scene's JSON read as pieces, such as players and buttons, and as
 * blocks made of unit cubes, and edited through them. Cubes map a cell to the index of its block,
 * so a change of cubes may cut the blocks anew, while pieces are found by path and may refer to
 * each other by link. The tests load shipped or new levels, make an edit and look at the pieces,
 * blocks and scene again.
 */
#include <set>

#include <gtest/gtest.h>

#include "game/editor/CubePartition.h"
#include "game/editor/EditorFixtures.h"
#include "game/editor/LevelDocument.h"

namespace {

using game::Cell;
using game::Facing;
using game::LevelDocument;
using game::PieceKind;

// A failed load is reported here but does not end the test; the checks that follow then run on
// whatever was loaded.
LevelDocument Shipped(const std::string& name) {
    LevelDocument level(test::FileTemplates());
    EXPECT_TRUE(level.Load(test::ShippedScene(name), name).Ok());
    return level;
}

// A missing path fails the test and yields an empty piece, so the caller's checks can go on
// without a null pointer. The reference otherwise points into the level, which has to outlive it.
const game::Piece& PieceNamed(const LevelDocument& level, const std::string& path) {
    const game::Piece* piece = level.Find(path);
    EXPECT_NE(piece, nullptr) << path;
    static const game::Piece none;
    return piece ? *piece : none;
}

TEST(LevelDocumentTest, ANewLevelIsPlayableAsItStands) {
    LevelDocument level = test::NewLevel();
    EXPECT_EQ(level.CountOf(PieceKind::Player), 1);
    EXPECT_EQ(level.CountOf(PieceKind::Gate), 1);
    EXPECT_EQ(level.CountOf(PieceKind::Arrow), 2);
    ASSERT_EQ(level.Blocks().size(), 1u);
    EXPECT_TRUE(level.Blocks()[0].editorMade);
    // One block covers all 66 cubes: 22 columns and 3 rows.
    EXPECT_EQ(level.Cubes().size(), 22u * 3u);
    EXPECT_EQ(level.Title(), "Test level");
    EXPECT_TRUE(level.Camera().follows);
    EXPECT_FLOAT_EQ(level.Camera().position.z, -20.0f);
    // The furniture a player never places.
    for (const char* role : {"LevelManager", "MovementManager", "ResetPlane", "PlaneSky"})
        EXPECT_NE(level.Scene().dump().find(role), std::string::npos) << role;
}

TEST(LevelDocumentTest, ShippedLevelsAreReadAsPiecesAndBlocks) {
    LevelDocument level1 = Shipped("Level1");
    EXPECT_EQ(PieceNamed(level1, "Geometry/Box").position, glm::vec3(1.5f, 0.5f, 0.0f));
    EXPECT_EQ(PieceNamed(level1, "Geometry/Gate").kind, PieceKind::Gate);
    EXPECT_EQ(PieceNamed(level1, "Geometry/ArrowLeft").facing, Facing::Left);
    EXPECT_EQ(PieceNamed(level1, "Geometry/ArrowRight").facing, Facing::Right);
    EXPECT_EQ(PieceNamed(level1, "Player").kind, PieceKind::Player);
    ASSERT_TRUE(level1.HasCube({-12, -5}));
    // The cube map gives an index into Blocks(), which is how a cell leads to the path of its
    // block.
    EXPECT_EQ(level1.Blocks()[level1.Cubes().at({-12, -5})].path, "Geometry/Ground");
    EXPECT_FALSE(level1.Blocks()[0].editorMade);

    LevelDocument level4 = Shipped("Level4");
    EXPECT_EQ(PieceNamed(level4, "Geometry/Switch").link, "Player");
    EXPECT_EQ(PieceNamed(level4, "Geometry/LiftZone").size, glm::vec2(2.0f, 2.5f));

    LevelDocument level5 = Shipped("Level5");
    EXPECT_EQ(PieceNamed(level5, "Geometry/Symbol").link, "Geometry/Marker");
    EXPECT_EQ(PieceNamed(level5, "Geometry/DashUp").facing, Facing::Up);

    LevelDocument level7 = Shipped("Level7");
    const game::Piece& ferry = PieceNamed(level7, "Geometry/Ferry");
    EXPECT_EQ(ferry.kind, PieceKind::Platform);
    // Axis 0 is x, so min and max are the x positions between which the ferry runs, a path of 3
    // units.
    EXPECT_EQ(ferry.axis, 0);
    EXPECT_FLOAT_EQ(ferry.min, -1.0f);
    EXPECT_FLOAT_EQ(ferry.max, 2.0f);

    // Level 6 turns its geometry: it is kept as written, and its buttons stand outside it.
    LevelDocument level6 = Shipped("Level6");
    // The geometry's own offset is kept apart from the pieces. RotateLeft is found without the
    // "Geometry/" prefix because it stands outside that group.
    EXPECT_EQ(level6.GeometryOffset(), glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(PieceNamed(level6, "RotateLeft").kind, PieceKind::RotateLeft);
}

TEST(LevelDocumentTest, TakingACubeOutOfAShippedBlockKeepsEveryOtherCube) {
    LevelDocument level = Shipped("Level1");
    std::set<Cell> before;
    for (const auto& [cell, block] : level.Cubes())
        before.insert(cell);
    const Cell taken{0, -1};
    ASSERT_TRUE(level.HasCube(taken));
    // The first list holds the cells to add, the second those to take out.
    level.SetCubes({}, {taken});
    std::set<Cell> after;
    for (const auto& [cell, block] : level.Cubes())
        after.insert(cell);
    // Taking the same cell out of the earlier set gives the exact expected result, so a lost
    // neighbour and a surplus cube both fail.
    before.erase(taken);
    EXPECT_EQ(after, before);
    EXPECT_EQ(level.Find("Geometry/Ground"), nullptr);
    // The neighbour of the removed cube now belongs to a block cut by the editor, whereas the
    // ground block was read as shipped.
    EXPECT_TRUE(level.Blocks()[level.Cubes().at({1, -1})].editorMade);
    // Blocks nobody touched stay as they were written.
    EXPECT_FALSE(level.Blocks()[level.Cubes().at({-11, 4})].editorMade);
}

TEST(LevelDocumentTest, CubesAreCutIntoRowFirstRectangles) {
    struct Case {
        const char* name;
        std::set<Cell> cells;
        size_t rectangles;
    };
    // Rows are filled first. In the step, the lower row gives a rectangle of width 2 and the cube
    // above it stays alone, which makes 2.
    const Case cases[] = {
        {"a full rectangle", {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}, 1},
        {"an L lies as a slab and a post", {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}, 2},
        {"two islands", {{0, 0}, {5, 0}}, 2},
        {"a step", {{0, 0}, {1, 0}, {1, 1}}, 2},
    };
    for (const Case& c : cases) {
        std::vector<game::CubePartition::Rect> rects = game::CubePartition::Cut(c.cells);
        EXPECT_EQ(rects.size(), c.rectangles) << c.name;
        // insert reports false for a cell already covered, so overlaps fail inside the loop; the
        // comparison after it catches gaps and cells outside the shape.
        std::set<Cell> covered;
        for (const auto& rect : rects)
            for (int dx = 0; dx < rect.width; ++dx)
                for (int dy = 0; dy < rect.height; ++dy)
                    EXPECT_TRUE(covered.insert({rect.corner.x + dx, rect.corner.y + dy}).second)
                        << c.name;
        EXPECT_EQ(covered, c.cells) << c.name;
    }
    std::vector<game::CubePartition::Rect> slab =
        game::CubePartition::Cut({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}});
    // The count alone would not show the direction of the cut: a post of 3 with a slab of 2 is
    // also two rectangles. A first rectangle of width 3 shows that the row went first.
    EXPECT_EQ(slab[0].width, 3);
}

TEST(LevelDocumentTest, RemovingAPieceKeepsTheOthersReferencesWhole) {
    LevelDocument level = test::NewLevel();
    LevelDocument::PiecePlan second;
    second.kind = PieceKind::Player;
    second.position = {-5.5f, 0.0f, 0.0f};
    std::string player2 = level.Add(second);
    LevelDocument::PiecePlan swap;
    swap.kind = PieceKind::Switch;
    swap.position = {2.5f, 0.5f, 0.0f};
    swap.link = "Player";
    std::string box = level.Add(swap);
    // The switch was linked to this player. The link passes to the player that remains instead of
    // pointing at a path that is gone.
    level.Remove("Player");
    EXPECT_EQ(level.Find(box)->link, player2);

    LevelDocument::PiecePlan symbol;
    symbol.kind = PieceKind::Symbol;
    symbol.position = {0.5f, -1.5f, -0.8f};
    std::string button = level.Add(symbol);
    LevelDocument::PiecePlan marker;
    marker.kind = PieceKind::Marker;
    marker.position = {4.5f, 0.0f, 0.0f};
    std::string spot = level.Add(marker);
    // The link is set after both pieces exist, since the marker's path is known only once Add has
    // returned it.
    level.SetLink(button, spot);
    level.Remove(spot);
    EXPECT_EQ(level.Find(button), nullptr) << "a symbol goes with its marker";
}

TEST(LevelDocumentTest, APlatformKeepsToItsPath) {
    LevelDocument level = test::NewLevel();
    LevelDocument::PiecePlan plan;
    plan.kind = PieceKind::Platform;
    plan.position = {0.5f, 2.75f, 0.0f};
    plan.min = 0.5f;
    plan.max = 3.5f;
    std::string platform = level.Add(plan);
    // The path turns from x to y and now runs from 4.75 to 7.75. The platform stood at y = 2.75,
    // off the new path, so it is put at its lower end.
    level.SetPlatformPath(platform, 1, 4.75f, 7.75f);
    const game::Piece* piece = level.Find(platform);
    EXPECT_EQ(piece->axis, 1);
    EXPECT_FLOAT_EQ(piece->position.y, 4.75f) << "the platform stands on its path";
    // Moving the platform from y = 4.75 to 5.75 shifts the whole path by 1, so it keeps its length
    // of 3: 5.75 to 8.75.
    level.Move(platform, {2.5f, 5.75f, 0.0f});
    // Looked up again after the edit instead of relying on the pointer from before it.
    piece = level.Find(platform);
    EXPECT_FLOAT_EQ(piece->min, 5.75f);
    EXPECT_FLOAT_EQ(piece->max, 8.75f);
    // Changing the variant must leave the path alone, so the upper end is checked again
    // afterwards.
    level.SetPlatformVariant(platform, game::PlatformVariant::Cart);
    piece = level.Find(platform);
    EXPECT_EQ(piece->variant, game::PlatformVariant::Cart);
    EXPECT_FLOAT_EQ(piece->max, 8.75f);
}

TEST(LevelDocumentTest, TheFurnitureWidensWithTheLevelOnly) {
    LevelDocument level = test::NewLevel();
    // A full copy of the scene, so that any change at all made by UpdateFurniture shows in the
    // comparison.
    const nlohmann::json before = level.Scene();
    level.UpdateFurniture();
    EXPECT_EQ(level.Scene(), before) << "a level that fits keeps its furniture";

    // Nineteen cubes, from x = 11 to 29 in the row y = -8, extend the level to the right and
    // downwards.
    std::vector<Cell> far;
    for (int x = 11; x < 30; ++x)
        far.push_back({x, -8});
    level.SetCubes(far, {});
    level.UpdateFurniture();
    EXPECT_GT(level.Camera().maxX, 0.0f) << "the camera follows out to the new cubes";
    // Nothing was added on the left, so the camera's left limit stays at 0.
    EXPECT_FLOAT_EQ(level.Camera().minX, 0.0f);
    std::string text = level.Scene().dump();
    // The search runs on the serialized text, so it depends on the exact form: no spaces, and
    // whole numbers stored as integers, since a float would be written as -10.0.
    EXPECT_NE(text.find("\"position\":[0,-10,0]"), std::string::npos) << text.substr(0, 400);
}

}  // namespace
