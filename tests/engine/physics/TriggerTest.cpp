/*
 * Checks when trigger volumes send their enter and exit notices, who hears them and in what order.
 * The tests place a volume and something that may reach it, put recorders on the objects that
 * should hear, run the engine and compare the shared list as a whole, so a missing, doubled or
 * misplaced line fails. Where both sides record, the volume's line is expected before the other
 * object's. Several tests also note positions from inside a notice, which pins the notice to the
 * step that caused it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestScene.h"
#include "engine/scene/World.h"

namespace {

using Lines = std::vector<std::string>;

class TriggerTest : public test::PhysicsTest {};

TEST_F(TriggerTest, ACharacterWalkingThroughAVolumeEntersOnceWhileInsideAndExitsOnceOutside) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 2});
    engine::Object& volume = Trigger("Volume", {2.5f, 1, 0}, {1, 2, 2}).GetObject();
    engine::CharacterController& hero = Character("Hero", {0, 0.02f, 0});
    Record(volume);
    test::PhysicsRecorder& heroRecorder = Record(hero.GetObject());
    std::vector<float> seenAt;
    // This runs for the hero's own notices only, so the four lines in the list give two positions:
    // first the entry, then the exit.
    heroRecorder.onNotice = [&](const std::string&) {
        seenAt.push_back(hero.GetTransform().Position().x);
    };
    test::FixedDriver& walk = hero.GetObject().AddComponent<test::FixedDriver>();
    // The small downward part keeps the hero on the floor as it walks. At 0.05 a step it takes
    // just over 67 steps to get past 3.35, which the run below has to cover.
    walk.step = [&] { hero.Move({0.05f, -0.01f, 0}); };
    engine.RunSeconds(2.4);

    EXPECT_EQ(notices, (Lines{"Volume enter Hero", "Hero enter Volume", "Volume exit Hero",
                              "Hero exit Volume"}));
    ASSERT_EQ(seenAt.size(), 2u);
    // The capsule (radius 0.35) reaches the volume at x = 1.65 and leaves it at x = 3.35; the
    // notice comes in the step after the move that crossed.
    EXPECT_GT(seenAt[0], 1.65f);
    // One move of 0.05 is the furthest the hero can be past the edge when the notice comes; the
    // 1e-4 allows for rounding.
    EXPECT_LE(seenAt[0], 1.65f + 0.05f + 1e-4f);
    EXPECT_GT(seenAt[1], 3.35f);
    EXPECT_LE(seenAt[1], 3.35f + 0.05f + 1e-4f);
}

TEST_F(TriggerTest, ABoxFallingIntoAVolumeEntersOnceAndStaysInWhileItRests) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 2});
    engine::Object& volume = Trigger("Volume", {0, 1, 0}, {3, 2, 2}).GetObject();
    engine::RigidBody& crate = DynamicBox("Crate", {0, 5, 0});
    Record(volume);
    test::PhysicsRecorder& crateRecorder = Record(crate.GetObject());
    float enteredAt = 0.0f;
    crateRecorder.onNotice = [&](const std::string&) {
        // A later notice would overwrite this value, but the list check below allows just the
        // entry.
        enteredAt = crate.GetTransform().Position().y;
    };
    engine.RunSeconds(3);
    EXPECT_EQ(notices, (Lines{"Volume enter Crate", "Crate enter Volume"}));
    // The bottom of the box (half a unit under its centre) crossed the top of the volume (2)
    // in the step before at most one step of falling.
    EXPECT_LT(enteredAt - 0.5f, 2.0f);
    // The bottom falls 2.5 before it reaches the volume, which at 9.81 gives about 7 units a
    // second. The 0.5 allowed here is therefore about 0.07 s of falling.
    EXPECT_GT(enteredAt - 0.5f, 1.5f);
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.02f);
}

TEST_F(TriggerTest, DisablingOrDestroyingAColliderInsideSendsItsExitAndEnablingItInsideEnters) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 2});
    engine::Object& volume = Trigger("Volume", {0, 1, 0}, {3, 2, 2}).GetObject();
    engine::RigidBody& crate = DynamicBox("Crate", {0, 0.5f, 0});
    auto* box = crate.GetObject().GetComponent<engine::BoxCollider>();
    Record(volume);
    Record(crate.GetObject());
    // A disabled component on the volume hears nothing.
    Record(volume).SetEnabled(false);
    engine.RunFrames(3);
    ASSERT_EQ(notices, (Lines{"Volume enter Crate", "Crate enter Volume"}));

    // Clearing between phases lets each check compare only the lines its own change caused.
    notices.clear();
    box->SetEnabled(false);
    EXPECT_EQ(notices, (Lines{"Volume exit Crate", "Crate exit Volume"})) << "at once";
    engine.RunFrames(3);
    EXPECT_EQ(notices.size(), 2u) << "nothing more while disabled";

    notices.clear();
    box->SetEnabled(true);
    // Unlike the exit, the entry is not sent within the call: it comes once the engine runs and
    // finds the overlap.
    EXPECT_TRUE(notices.empty());
    engine.RunFrames(2);
    EXPECT_EQ(notices, (Lines{"Volume enter Crate", "Crate enter Volume"}));

    notices.clear();
    engine.World().Destroy(crate.GetObject());
    engine.RunFrames(1);
    // The crate's own components are being destroyed: only the volume hears of it.
    EXPECT_EQ(notices, (Lines{"Volume exit Crate"}));
    engine.RunFrames(3);
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(TriggerTest, AStaticColliderInsideAStaticVolumeSendsNothing) {
    Trigger("Volume", {0, 0, 0}, {3, 3, 3});
    // The rock lies wholly inside the volume, so the silence cannot come from a missed overlap.
    Record(Box("Rock", {0, 0, 0}, glm::vec3(1.0f)).GetObject());
    engine.RunFrames(5);
    EXPECT_TRUE(notices.empty());
}

TEST_F(TriggerTest, AVolumeMovedByItsTransformFindsWhatItReaches) {
    Box("Rock", {3, 0, 0}, glm::vec3(1.0f));
    engine::Object& volume = Trigger("Volume", {0, 0, 0}, glm::vec3(1.0f)).GetObject();
    Record(volume);
    test::FixedDriver& slide = volume.AddComponent<test::FixedDriver>();
    // The volume's front starts at x = 0.5 and the rock's near face is at 2.5, so they meet after
    // 40 steps. The volume's back, from -0.5, passes the rock's far face at 3.5 after 80. The
    // first second must end between the two.
    slide.step = [&] { volume.GetTransform().Translate({0.05f, 0, 0}); };
    engine.RunSeconds(1);
    EXPECT_EQ(notices, (Lines{"Volume enter Rock"}));
    engine.RunSeconds(1);
    EXPECT_EQ(notices, (Lines{"Volume enter Rock", "Volume exit Rock"}));
}

TEST_F(TriggerTest, AVolumeTellsShapesJustInsideFromJustOutsideWhateverTheTurns) {
    // Each shape rides a kinematic body: static colliders and volumes do not pair.
    Lines expected;
    // The 6 shapes, 4 turns, 6 gaps and 2 sides make 288 placements in one world, 10 apart so that
    // they do not meet. Half the gaps are negative, so 144 notices are expected, in the order the
    // placements were made.
    for (const ProbePlacement& at : ProbePlacements()) {
        engine::BoxCollider& volume = Trigger("Volume" + at.suffix, at.center, {2, 1, 1});
        volume.GetTransform().SetRotation(engine::EulerToQuat({at.turn, 0, 0}));
        Record(volume.GetObject());
        engine::Collider& shape = ProbeShape(at.probe, "Shape" + at.suffix, at.ProbeCenter());
        shape.GetObject().AddComponent<engine::RigidBody>().isKinematic = true;
        // With a gap of -0.05 the shape's centre is 1.25 from the volume's, so its near side at
        // 0.95 is inside the face at 1. With 0.05 it stops at 1.05 and must stay silent.
        if (at.gap < 0)
            expected.push_back("Volume" + at.suffix + " enter Shape" + at.suffix);
    }
    engine.RunFrames(3);
    EXPECT_EQ(notices, expected);
}

}  // namespace
