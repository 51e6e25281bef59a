#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/CollisionFlags.h"
#include "engine/physics/PhysicsTestScene.h"
#include "engine/scene/Transform.h"

namespace {

using engine::CollisionFlags;

// Where a 1.8 x 0.35 capsule with a 0.02 skin ends against the course below.
constexpr float kSkin = 0.02f;
constexpr float kRadius = 0.35f;
// Far below the 0.02 skin and the 0.015 bump of the uneven tiles, so a result that missed either
// would fail.
constexpr float kTolerance = 2e-3f;

class CharacterControllerTest : public test::PhysicsTest {
protected:
    // One course, its parts far apart along x so that each case meets only its own:
    //   x -6..6   a floor of 1-unit cubes (seams every unit), top at 0; a wall from x = 6
    //   x 18..22  a floor and a ceiling whose underside is at y = 2
    //   x 37..44  an upper floor at 0.25 (x < 40) and a lower one at 0 (x > 40)
    //   x 50..56  a floor of cubes where every other one stands 1.5 cm higher
    //   x 58..64  a floor with a 0.5 high ledge from x = 62
    //   x 70..80  a floor and, from x = 74, a ceiling whose underside is at y = 2: a gap lower
    //             than the capsule lifted by the step offset, higher than the capsule
    //   x 84..94  the same with the underside at 1.8: the capsule does not fit
    void BuildCourse() {
        for (int i = -6; i < 6; ++i)
            Box("Tile" + std::to_string(i), {i + 0.5f, -0.5f, 0.0f}, glm::vec3(1.0f));
        Box("Wall", {6.5f, 2.0f, 0.0f}, {1.0f, 4.0f, 2.0f});
        Box("RoomFloor", {20.0f, -0.5f, 0.0f}, {4.0f, 1.0f, 2.0f});
        Box("Ceiling", {20.0f, 2.5f, 0.0f}, {4.0f, 1.0f, 2.0f});
        Box("UpperStep", {38.5f, -0.375f, 0.0f}, {3.0f, 1.25f, 2.0f});
        Box("LowerFloor", {42.0f, -0.5f, 0.0f}, {4.0f, 1.0f, 2.0f});
        for (int i = 50; i < 56; ++i)
            Box("Uneven" + std::to_string(i), {i + 0.5f, -0.5f + (i % 2) * 0.015f, 0.0f},
                glm::vec3(1.0f));
        Box("LedgeFloor", {61.0f, -0.5f, 0.0f}, {6.0f, 1.0f, 2.0f});
        Box("Ledge", {63.0f, 0.25f, 0.0f}, {2.0f, 0.5f, 2.0f});
        Box("GapFloor", {75.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 2.0f});
        Box("GapCeiling", {77.0f, 2.5f, 0.0f}, {6.0f, 1.0f, 2.0f});
        Box("LowFloor", {89.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 2.0f});
        Box("LowCeiling", {91.0f, 2.3f, 0.0f}, {6.0f, 1.0f, 2.0f});
    }
};

// One row of the table. Both positions are those of the feet, where the object's origin lies, so a
// character resting on a floor is kSkin above it.
struct MoveCase {
    const char* name;
    glm::vec3 feet;
    // Grounded first by a short move down, as a character standing on the floor is.
    bool standing;
    glm::vec3 motion;
    CollisionFlags flags;
    glm::vec3 end;
    // The motion is made this many times, as walking frame by frame does (flags of the last).
    int repeat = 1;
};

TEST_F(CharacterControllerTest, MovesEndWhereTheCourseStopsThemWithTheFlagsOfWhatTheyMet) {
    BuildCourse();
    const CollisionFlags sides = CollisionFlags::Sides;
    const CollisionFlags above = CollisionFlags::Above;
    const CollisionFlags below = CollisionFlags::Below;
    const float wallStop = 6.0f - kRadius - kSkin;
    const std::vector<MoveCase> cases = {
        {"into a wall", {5.0f, kSkin, 0}, false, {2, 0, 0}, sides, {wallStop, kSkin, 0}},
        {"into a wall while standing",
         {5.0f, kSkin, 0},
         true,
         {2, -0.1f, 0},
         sides | below,
         {wallStop, kSkin, 0}},
        {"onto a floor", {0.5f, 1.0f, 0}, false, {0, -2, 0}, below, {0.5f, kSkin, 0}},
        {"under a ceiling", {20, kSkin, 0}, false, {0, 1, 0}, above, {20, 2 - kSkin - 1.8f, 0}},
        {"along a wall while rising",
         {5.5f, 1, 0},
         false,
         {0.5f, 0.5f, 0},
         sides,
         {wallStop, 1.5f, 0}},
        {"down a step", {39.5f, 0.25f + kSkin, 0}, false, {1, -0.5f, 0}, below, {40.5f, kSkin, 0}},
        {"up a step", {41.5f, kSkin, 0}, true, {-1.7f, -0.1f, 0}, below, {39.8f, 0.25f + kSkin, 0}},
        {"up a step walking",
         {41.5f, kSkin, 0},
         true,
         {-4.0f / 60, -0.1f, 0},
         below,
         {39.5f, 0.25f + kSkin, 0},
         30},
        {"along a seamed floor",
         {-5.0f, kSkin, 0},
         true,
         {9.5f, -0.1f, 0},
         below,
         {4.5f, kSkin, 0}},
        {"across misaligned seams",
         {50.5f, kSkin, 0},
         true,
         {5.0f, -0.1f, 0},
         below,
         {55.5f, kSkin + 0.015f, 0}},
        {"against a ledge above the step offset",
         {60, kSkin, 0},
         true,
         {3, -0.1f, 0},
         sides | below,
         {62 - kRadius - kSkin, kSkin, 0}},
        {"against that ledge walking",
         {60, kSkin, 0},
         true,
         {4.0f / 60, -0.1f, 0},
         sides | below,
         {62 - kRadius - kSkin, kSkin, 0},
         60},
        {"into a gap two units high walking",
         {71, kSkin, 0},
         true,
         {4.0f / 60, -0.1f, 0},
         below,
         {75, kSkin, 0},
         60},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::CharacterController& hero = Character(std::string("Hero ") + c.name, c.feet);
        if (c.standing) {
            hero.Move({0, -0.1f, 0});
            ASSERT_TRUE(hero.IsGrounded());
        }
        CollisionFlags flags = CollisionFlags::None;
        for (int i = 0; i < c.repeat; ++i)
            flags = hero.Move(c.motion);
        EXPECT_EQ(static_cast<int>(flags), static_cast<int>(c.flags));
        glm::vec3 end = hero.GetTransform().Position();
        EXPECT_NEAR(end.x, c.end.x, kTolerance);
        EXPECT_NEAR(end.y, c.end.y, kTolerance);
        EXPECT_NEAR(end.z, c.end.z, kTolerance);
        engine.World().DestroyNow(hero.GetObject());
    }
}

TEST_F(CharacterControllerTest, AGapLowerThanTheCapsuleStopsItByTheHead) {
    BuildCourse();
    engine::CharacterController& hero = Character("Hero", {85, kSkin, 0});
    hero.Move({0, -0.1f, 0});
    CollisionFlags flags = CollisionFlags::None;
    for (int frame = 0; frame < 60; ++frame)
        flags = hero.Move({4.0f / 60, -0.1f, 0});
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Above)) << "the rounded head meets the edge";
    EXPECT_LT(hero.GetTransform().Position().x, 88.0f - 0.1f);
    EXPECT_NEAR(hero.GetTransform().Position().y, kSkin, kTolerance);
}

TEST_F(CharacterControllerTest, GroundedAfterAMoveOntoTheFloorButNotAfterAMoveInTheAir) {
    BuildCourse();
    engine::CharacterController& hero = Character("Hero", {0.5f, 0.5f, 0.0f});
    hero.Move({0, -1, 0});
    EXPECT_TRUE(hero.IsGrounded());
    hero.Move({0.3f, 0, 0});
    EXPECT_TRUE(hero.IsGrounded()) << "walking on the floor keeps it grounded";
    hero.Move({0, 2, 0});
    EXPECT_FALSE(hero.IsGrounded());
    hero.Move({0.1f, 0, 0});
    EXPECT_FALSE(hero.IsGrounded()) << "a sideways move high above the floor";
    // The feet are at about 2.02 by now, so 2.5 down is enough to reach the floor.
    hero.Move({0, -2.5f, 0});
    EXPECT_TRUE(hero.IsGrounded()) << "landed again";
}

TEST_F(CharacterControllerTest, ADashOfOneHundredUnitsPerSecondStopsAtTheWall) {
    Box("Floor", {5, -0.5f, 0}, {20, 1, 2});
    // A thick wall, and a single 1-unit cube thinner than one frame of the dash.
    Box("Wall", {3.5f + 3.0f, 2, 0}, {1, 4, 2});
    // The near face is at 3.5 - 0.5 = 3. One frame of the dash covers 100 / 60 = 1.67 units, so a
    // move that tested just its end position could step right over this cube.
    Box("Cube", {3.5f, 0.5f, 20}, glm::vec3(1.0f));
    Box("CubeFloor", {5, -0.5f, 20}, {20, 1, 2});
    for (float z : {0.0f, 20.0f}) {
        SCOPED_TRACE(z == 0.0f ? "wall" : "cube");
        // The capsule's surface starts 3 units from the obstacle.
        float face = z == 0.0f ? 6.0f : 3.0f;
        engine::CharacterController& hero = Character("Hero", {face - 3.0f - kRadius, kSkin, z});
        hero.Move({0, -0.1f, 0});
        // The free gap is 3 minus the skin, 2.98. The first frame uses 1.67 of it and the second,
        // which would reach 3.33, is cut short, so 12 frames give 11 with Sides.
        int framesWithSides = 0;
        for (int frame = 0; frame < 12; ++frame) {
            CollisionFlags flags = hero.Move({100.0f / 60.0f, 0, 0});
            if (HasFlag(flags, CollisionFlags::Sides))
                ++framesWithSides;
            ASSERT_LE(hero.GetTransform().Position().x, face - kRadius - kSkin + kTolerance)
                << "frame " << frame;
        }
        EXPECT_NEAR(hero.GetTransform().Position().x, face - kRadius - kSkin, kTolerance);
        EXPECT_EQ(framesWithSides, 11) << "the second frame reaches it, every later one meets it";
    }
}

// A character pushing against a wall sweeps the same way every frame; whatever becomes of the
// wall between two moves, the next one sees it, however little it changed.
TEST_F(CharacterControllerTest, AMoveRepeatedAgainstAWallSeesTheWallMoveChangeAndGo) {
    Box("Floor", {0, -0.5f, 0}, {40, 1, 2});
    // Moved by hand once, it is a moving collider, which later moves only place.
    engine::BoxCollider& wall = Box("Wall", {3.5f, 2, 0}, {1, 4, 2});
    engine::CharacterController& hero = Character("Hero", {1, kSkin, 0});
    hero.Move({0, -0.1f, 0});
    wall.GetTransform().SetPosition({3, 2, 0});
    auto pushFor = [&](int moves) {
        for (int move = 0; move < moves; ++move)
            hero.Move({0.1f, 0, 0});
        return hero.GetTransform().Position().x;
    };
    const float stop = -kRadius - kSkin;
    EXPECT_NEAR(pushFor(20), 2.5f + stop, kTolerance);
    EXPECT_NEAR(pushFor(3), 2.5f + stop, kTolerance);

    wall.GetTransform().SetPosition({3.05f, 2, 0});
    EXPECT_NEAR(pushFor(3), 2.55f + stop, kTolerance);

    // Thinner about the same centre: its face steps back 0.05.
    wall.size = {0.9f, 4, 2};
    wall.FieldsChanged();
    EXPECT_NEAR(pushFor(3), 2.6f + stop, kTolerance);

    wall.SetEnabled(false);
    EXPECT_NEAR(pushFor(3), 2.6f + stop + 0.3f, kTolerance);
}

TEST_F(CharacterControllerTest, ShrinkingTheCapsuleWithItsCentreKeepsTheFeetWhereTheyWere) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 2});
    engine::CharacterController& hero = Character("Hero", {0, 0.05f, 0});
    hero.Move({0, -0.1f, 0});
    float feet = hero.WorldBounds().Min().y;
    ASSERT_NEAR(feet, kSkin, kTolerance);
    EXPECT_NEAR(hero.WorldBounds().Max().y, kSkin + 1.8f, kTolerance);

    hero.height = 1.0f;
    hero.center = {0, 0.5f, 0};
    EXPECT_NEAR(hero.WorldBounds().Min().y, feet, 1e-6f);
    EXPECT_NEAR(hero.WorldBounds().Max().y, feet + 1.0f, 1e-6f);
    // The next move has the short capsule: it leaves the feet on the floor, and from then on
    // the simulation has it too (a ray from above meets its top).
    hero.Move({0, -0.1f, 0});
    EXPECT_NEAR(hero.GetTransform().Position().y, kSkin, kTolerance);
    EXPECT_TRUE(hero.IsGrounded());
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics().RayCast({0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.collider, &hero);
    EXPECT_NEAR(hit.point.y, feet + 1.0f, kTolerance);
}

// A side-view character locks z: nothing the controller does may take it off its plane, not even
// the push out of a wall whose shortest way out is along z.
TEST_F(CharacterControllerTest, ALockedAxisIsNeverMovedAlongByMovesSlidesOrPushesOut) {
    // A slab 6 wide and tall but only 1 deep: from its middle the way out is 0.85 along z.
    Box("Slab", {0, 2, 0}, {6, 6, 1});
    // A wall turned 30 degrees about y: its face towards -x leans into z.
    engine::Object& leaning = Box("Leaning", {20, 2, 0}, {2, 6, 6}).GetObject();
    leaning.GetTransform().SetRotation(engine::EulerToQuat({0, 30, 0}));
    const glm::vec3 faceNormal = engine::EulerToQuat({0, 30, 0}) * glm::vec3(-1, 0, 0);
    const glm::vec3 facePoint = glm::vec3(20, 2, 0) + faceNormal;
    // How far the capsule's axis stands in front of the leaning face.
    auto clearance = [&](const engine::CharacterController& hero) {
        return glm::dot(hero.GetTransform().Position() - facePoint, faceNormal);
    };

    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "z locked" : "free");
        const std::string suffix = locked ? " locked" : " free";
        engine::CharacterController& inSlab = Character("InSlab" + suffix, {0, 1, 0});
        inSlab.lockPosition = {false, false, locked};
        inSlab.Move(glm::vec3(0.0f));
        if (locked) {
            EXPECT_EQ(inSlab.GetTransform().Position(), glm::vec3(0, 1, 0))
                << "no way out along x or y within reach: it stays where it is";
        } else {
            EXPECT_GE(std::abs(inSlab.GetTransform().Position().z), 0.85f)
                << "free, it takes the short way out along z";
        }
        inSlab.SetEnabled(false);

        // Sunk 0.1 into the leaning face: along x alone the way out is 0.1 / cos 30.
        const float sunkX =
            facePoint.x + (kRadius - 0.1f + facePoint.z * faceNormal.z) / faceNormal.x;
        engine::CharacterController& sunk = Character("Sunk" + suffix, {sunkX, 1, 0});
        sunk.lockPosition = {false, false, locked};
        sunk.Move(glm::vec3(0.0f));
        EXPECT_GE(clearance(sunk), kRadius - 1e-4f) << "out of the wall";
        EXPECT_LE(clearance(sunk), kRadius + kSkin) << "and no farther than the skin";
        if (locked) {
            EXPECT_EQ(sunk.GetTransform().Position().z, 0.0f);
        }
        sunk.SetEnabled(false);

        // Walking into the leaning face slides along it, which leads off the plane.
        engine::CharacterController& walker = Character("Walker" + suffix, {16, 0, 0});
        walker.lockPosition = {false, false, locked};
        for (int frame = 0; frame < 60; ++frame)
            walker.Move({0.1f, 0, locked ? 0.05f : 0.0f});
        EXPECT_GE(clearance(walker), kRadius) << "stopped at the face";
        if (locked) {
            EXPECT_EQ(walker.GetTransform().Position().z, 0.0f) << "moves lose their z too";
        } else {
            EXPECT_GT(std::abs(walker.GetTransform().Position().z), 0.5f) << "free, it slides on";
        }
        walker.SetEnabled(false);
    }
}

TEST_F(CharacterControllerTest, EveryColliderMetIsReportedOnceAsAHitAfterTheMove) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 2});
    Box("Wall", {2.5f, 2, 0}, {1, 4, 2});
    engine::RigidBody& crate = DynamicBox("Crate", {-2, 0.5f, 0});
    engine::CharacterController& hero = Character("Hero", {0, 0.5f, 0});
    test::PhysicsRecorder& recorder = Record(hero.GetObject());
    recorder.logHits = true;
    glm::vec3 seenAt{0.0f};
    // Stores where the character is at the moment of a notice; one sent in mid-move could differ
    // from the final position checked below.
    recorder.onNotice = [&](const std::string&) { seenAt = hero.GetTransform().Position(); };

    hero.Move({3, -1, 0});
    // On a straight line the feet would reach the floor at x = 0.48 x 3 = 1.44, before the wall
    // stops the capsule at 1.63. Wall coming first therefore relies on the sideways part being
    // carried out before the downward one.
    ASSERT_EQ(notices, (std::vector<std::string>{"Hero hit Wall", "Hero hit Floor"}));
    EXPECT_EQ(seenAt, hero.GetTransform().Position()) << "hits arrive after the move";
    const engine::ControllerHit& wall = recorder.hits[0];
    EXPECT_EQ(wall.controller, &hero);
    EXPECT_EQ(wall.object->Name(), "Wall");
    EXPECT_EQ(wall.rigidBody, nullptr);
    EXPECT_NEAR(wall.normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(wall.point.x, 2.0f, kTolerance);
    EXPECT_NEAR(glm::length(wall.moveDirection - glm::normalize(glm::vec3(3, -1, 0))), 0, 1e-5f);
    EXPECT_NEAR(recorder.hits[1].normal.y, 1.0f, 1e-4f);

    // Empties the text log but not recorder.hits, so the crate's hit has index 2, after the wall
    // and the floor.
    notices.clear();
    hero.Move({-3, -0.1f, 0});
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0], "Hero hit Crate");
    EXPECT_EQ(recorder.hits[2].rigidBody, &crate);
    // The crate's face is at -2 + 0.5 = -1.5, which gives -1.13; unhindered, the move from 1.63
    // would have reached -1.37.
    EXPECT_NEAR(hero.GetTransform().Position().x, -1.5f + kRadius + kSkin, kTolerance);
    // The controller does not push bodies by itself.
    engine.RunFrames(30);
    EXPECT_NEAR(crate.GetTransform().Position().x, -2.0f, 1e-3f);
}

TEST_F(CharacterControllerTest, BodiesLandOnTheCapsuleAndAParentCarriesIt) {
    engine::Object& platform = Box("Platform", {0, -0.25f, 0}, {4, 0.5f, 2}).GetObject();
    engine::CharacterController& hero = Character("Hero", {0, kSkin, 0});
    hero.GetTransform().SetParent(&platform.GetTransform());
    engine::RigidBody& crate = DynamicBox("Crate", {0, 4, 0}, glm::vec3(0.5f));
    engine.RunSeconds(1.5);
    // The skin under the feet, the 1.8 capsule and half of the 0.5 box add up to 2.07; no second
    // skin is added on top.
    EXPECT_NEAR(crate.GetTransform().Position().y, kSkin + 1.8f + 0.25f, 0.02f)
        << "rests on the head";

    // Carried by its parent: the simulation has it where the platform took it.
    platform.GetTransform().Translate({0, 0, 5});
    engine::RaycastHit hit;
    // No frame runs between the translation and this ray, so the query itself has to see the moved
    // pose. The crate is not a child of the platform and stayed at z = 0, out of the ray's way.
    ASSERT_TRUE(Physics().RayCast({0, 5, 5}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.collider, &hero);
    EXPECT_NEAR(hit.point.y, kSkin + 1.8f, kTolerance);
    hero.Move({0, -0.1f, 0});
    EXPECT_TRUE(hero.IsGrounded());
    EXPECT_NEAR(hero.GetTransform().Position().z, 5.0f, 1e-5f);
}

TEST_F(CharacterControllerTest, ADisabledControllerNeitherMovesNorBlocks) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 2});
    engine::CharacterController& hero = Character("Hero", {0, kSkin, 0});
    engine::CharacterController& other = Character("Other", {2, kSkin, 0});
    other.SetEnabled(false);
    EXPECT_EQ(other.Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(other.GetTransform().Position(), glm::vec3(2, kSkin, 0));
    EXPECT_EQ(hero.Move({4, 0, 0}), CollisionFlags::None) << "walks through the disabled one";
    EXPECT_NEAR(hero.GetTransform().Position().x, 4.0f, kTolerance);
    other.SetEnabled(true);
    EXPECT_TRUE(HasFlag(hero.Move({-4, 0, 0}), CollisionFlags::Sides));
    // Two radii but one skin, 2 + 0.7 + 0.02 = 2.72: the mover keeps its own skin, while the other
    // one blocks with its bare capsule.
    EXPECT_NEAR(hero.GetTransform().Position().x, 2 + 2 * kRadius + kSkin, kTolerance);
}

TEST_F(CharacterControllerTest, ANonFiniteMoveIsReportedAndIgnored) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 2});
    engine::CharacterController& hero = Character("Hero", {0, kSkin, 0});
    // One NaN component voids the whole motion, so the position is then compared exactly.
    EXPECT_EQ(hero.Move({std::nanf(""), 0, 0}), CollisionFlags::None);
    EXPECT_EQ(hero.GetTransform().Position(), glm::vec3(0, kSkin, 0));
    EXPECT_TRUE(engine.Log().Contains("Hero: CharacterController.Move: ignored a non-finite"));
}

}  // namespace
