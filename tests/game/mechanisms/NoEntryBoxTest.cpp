/*
 * Loads small JSON scenes into a test engine and checks two kinds of region against world points
 * worked out by hand: one overwrites a single coordinate of a point inside its box, the other
 * sends such a point to a marker. The fixture loads the shared scene, runs a frame and looks up
 * the three regions; the tests then call ContainsPoint and ModifiedPoint directly, so no body has
 * to move through them. Turning the parent geometry separates the two kinds, since the first keeps
 * its starting bounds and the second follows. The last tests use their own engines and scenes for
 * missing or mismatched references.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/mechanisms/NoEntryBox.h"
#include "game/mechanisms/NoEntryBoxRotation.h"
#include "game/support/GameTestEngine.h"

namespace {

// Regions under "Geometry/Room", shifted by (1, 0, 0) from the turning geometry: a tall one that
// lifts boxes to y = 4 (world x 1..3, y 0..3) and a flat one that moves them to x = -6 (world x
// -6..-2, y 4..5), and a turning one (world x 4..6, y 0..2) that sends boxes to its marker at
// (5, 3.5).
constexpr const char* kScene = R"({"objects": [
    {"name": "Geometry", "children": [{"name": "Room", "position": [1, 0, 0], "children": [
        {"template": "templates/mechanisms/no_entry_box", "name": "Tall",
         "position": [1, 1.5, 0], "scale": [2, 3, 1],
         "components": [{"type": "NoEntryBox", "modifiedBoxY": 4}]},
        {"template": "templates/mechanisms/no_entry_box", "name": "Flat",
         "position": [-5, 4.5, 0], "scale": [4, 1, 1],
         "components": [{"type": "NoEntryBox", "direction": "Horizontal", "modifiedBoxX": -6,
                         "becomeKinematic": true}]},
        {"template": "templates/mechanisms/no_entry_box_rotation", "name": "Turning",
         "position": [4, 0, 0],
         "children": [{"name": "Region", "position": [0, 1, 0], "scale": [2, 2, 1]},
                      {"name": "Destination", "position": [0, 3.5, 0]}]}]}]}]})";

// GoogleTest builds a new fixture object for each test, so a test that turns the geometry cannot
// shift the regions another one measures.
class NoEntryBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.LoadScene(kScene));
        // The regions need a frame to start before they are read: by then the tests expect fixed
        // bounds and a disabled collider on Tall.
        engine.RunFrames(1);
        tall = Region<game::NoEntryBox>("Geometry/Room/Tall");
        flat = Region<game::NoEntryBox>("Geometry/Room/Flat");
        turning = Region<game::NoEntryBoxRotation>("Geometry/Room/Turning");
    }
    template <class T>
    T* Region(const char* path) {
        // A path that finds no object gives null instead of a crash, which is why the tests assert
        // the pointers before using them.
        engine::Object* object = engine.World().FindPath(path);
        return object ? object->GetComponent<T>() : nullptr;
    }

    // Owns the world that the three pointers below point into; they are borrowed and must not
    // outlive it.
    test::GameTestEngine engine;
    game::NoEntryBox* tall = nullptr;
    game::NoEntryBox* flat = nullptr;
    game::NoEntryBoxRotation* turning = nullptr;
};

TEST_F(NoEntryBoxTest, CorrectsPointsInsideOnOneAxisAndLeavesTheRestAlone) {
    ASSERT_TRUE(tall && flat);
    struct Case {
        const char* name;
        const game::NoEntryBox* region;
        glm::vec3 point;
        bool inside;
        glm::vec3 corrected;
    };
    // Tall's centre is at x = 1 (Room) + 1 = 2 and its width is 2, so x = 1 lies on its face and
    // counts as inside while 0.999 does not. Its depth of 1 gives z -0.5..0.5, which puts -0.6 in
    // front.
    const std::vector<Case> cases = {
        {"inside a vertical region: y replaced", tall, {2, 1, 0}, true, {2, 4, 0}},
        {"depth kept", tall, {2.5f, 0.2f, 0.3f}, true, {2.5f, 4, 0.3f}},
        {"on the left face", tall, {1, 1, 0}, true, {1, 4, 0}},
        {"on the top corner", tall, {3, 3, 0.5f}, true, {3, 4, 0.5f}},
        {"just left of it", tall, {0.999f, 1, 0}, false, {0.999f, 1, 0}},
        {"above it", tall, {2, 3.01f, 0}, false, {2, 3.01f, 0}},
        {"in front of it", tall, {2, 1, -0.6f}, false, {2, 1, -0.6f}},
        {"inside a horizontal region: x replaced", flat, {-3, 4.5f, 0}, true, {-6, 4.5f, 0}},
        {"on its bottom face", flat, {-2, 4, 0}, true, {-6, 4, 0}},
        {"below it", flat, {-3, 3.9f, 0}, false, {-3, 3.9f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.region->ContainsPoint(c.point), c.inside);
        // Compared exactly, because a corrected point takes the configured coordinate as it is and
        // keeps the other two unchanged; a point outside must come back whole.
        EXPECT_EQ(c.region->ModifiedPoint(c.point), c.corrected);
    }
    // Only Flat's scene entry sets the flag, so Tall must come out with false.
    EXPECT_FALSE(tall->becomeKinematic);
    EXPECT_TRUE(flat->becomeKinematic);
}

TEST_F(NoEntryBoxTest, ARegionIsFixedAtStartAndTakesNoPartInPhysics) {
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->bounds.center, glm::vec3(2, 1.5f, 0)) << "world bounds, parent included";
    // Extents are half sizes: the scale (2, 3, 1) gives (1, 1.5, 0.5).
    EXPECT_EQ(tall->bounds.extents, glm::vec3(1, 1.5f, 0.5f));
    EXPECT_FALSE(tall->boxCollider->Enabled());

    // A quarter turn of the geometry about the origin carries the outline, not the region.
    engine.World().Find("Geometry")->GetTransform().SetLocalEulerAngles({0, 0, 90});
    // The turn maps (x, y) to (-y, x), so the outline's centre (2, 1.5) goes to (-1.5, 2). That
    // point must stay outside, while (2, 1), inside the starting bounds, must stay inside.
    engine.RunFrames(2);
    EXPECT_TRUE(tall->ContainsPoint({2, 1, 0}));
    EXPECT_FALSE(tall->ContainsPoint({-1.5f, 2, 0}));
}

TEST_F(NoEntryBoxTest, ATurningRegionFollowsItsColliderAndSendsBoxesToItsMarker) {
    ASSERT_TRUE(turning);
    EXPECT_TRUE(turning->boxCollider->Enabled()) << "its collider stays in the level";
    EXPECT_TRUE(turning->ContainsPoint({5, 1, 0}));
    EXPECT_TRUE(turning->ContainsPoint({4, 0, 0})) << "faces count";
    // Unlike the one-axis regions, this one replaces both x and y, with those of the marker.
    EXPECT_EQ(turning->ModifiedPoint({5.5f, 0.5f, 0}), glm::vec3(5, 3.5f, 0));
    EXPECT_EQ(turning->ModifiedPoint({5, 2.5f, 0}), glm::vec3(5, 2.5f, 0)) << "outside: kept";

    // A quarter turn counter-clockwise about the origin: the region becomes x -2..0, y 4..6 and
    // the marker moves to (-3.5, 5).
    engine.World().Find("Geometry")->GetTransform().SetLocalEulerAngles({0, 0, 90});
    engine.RunFrames(1);
    // The old centre (5, 1) is now outside, and its turned image (-1, 5) inside.
    EXPECT_FALSE(turning->ContainsPoint({5, 1, 0}));
    ASSERT_TRUE(turning->ContainsPoint({-1, 5, 0}));
    glm::vec3 sent = turning->ModifiedPoint({-1, 5, 0});
    // The marker's position now comes out of a rotation in floats, so it is compared with a
    // tolerance instead of exactly.
    EXPECT_NEAR(sent.x, -3.5f, 1e-5f);
    EXPECT_NEAR(sent.y, 5.0f, 1e-5f);
}

TEST(NoEntryBoxBadInputTest, ARegionWithoutItsPartsIsReportedByNameAndHoldsNothing) {
    test::GameTestEngine engine;
    ASSERT_TRUE(engine.LoadScene(R"({"objects": [
        {"name": "Geometry", "children": [
            {"name": "Bare", "components": [{"type": "BoxCollider"}, {"type": "NoEntryBox"}]},
            {"name": "Lost", "components": [
                {"type": "BoxCollider", "isTrigger": true},
                {"type": "NoEntryBoxRotation", "boxCollider": {"object": "Geometry/Lost"}}]}]}]})"));
    // Three frames but two errors expected: each incomplete region is reported once, not once a
    // frame.
    engine.RunFrames(3);

    auto errors = engine.Log().ErrorLines();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("NoEntryBox on \"Geometry/Bare\": field boxCollider is not set"),
              std::string::npos)
        << errors[0];
    EXPECT_NE(
        errors[1].find("NoEntryBoxRotation on \"Geometry/Lost\": field destination is not set"),
        std::string::npos)
        << errors[1];

    // Bare has a BoxCollider on its own object, but the field is not filled from it. Without the
    // reference the region contains no tested point, not even its own origin.
    auto* bare = engine.World().FindPath("Geometry/Bare")->GetComponent<game::NoEntryBox>();
    for (glm::vec3 point : {glm::vec3(0), glm::vec3(0.2f, 0.1f, 0), glm::vec3(5, 5, 0)}) {
        EXPECT_FALSE(bare->ContainsPoint(point));
        EXPECT_EQ(bare->ModifiedPoint(point), point);
    }
    // Lost has its collider and lacks only the destination, so it still recognises a point inside
    // but has nowhere to send it.
    auto* lost = engine.World().FindPath("Geometry/Lost")->GetComponent<game::NoEntryBoxRotation>();
    EXPECT_TRUE(lost->ContainsPoint({0.1f, 0, 0}));
    EXPECT_EQ(lost->ModifiedPoint({0.1f, 0, 0}), glm::vec3(0.1f, 0, 0)) << "stays where proposed";
}

// An unset reference loads and is logged later, but one naming an object without a BoxCollider
// stops the load. The message gives the JSON path, with indices counted from zero: object 1 is
// "Region", component 0 its NoEntryBox.
TEST(NoEntryBoxBadInputTest, AColliderReferenceToTheWrongObjectFailsTheLoadWithItsPlace) {
    test::GameTestEngine engine;
    engine::Status status = engine.LoadScene(R"({"objects": [
        {"name": "Marker"},
        {"name": "Region", "components": [
            {"type": "NoEntryBox", "boxCollider": {"object": "Marker"}}]}]})");
    ASSERT_FALSE(status);
    EXPECT_NE(status.Message().find("/objects/1/components/0/boxCollider"), std::string::npos)
        << status.Message();
    EXPECT_NE(status.Message().find("BoxCollider"), std::string::npos) << status.Message();
}

}  // namespace
