// The rigid-body platform: its two easings, its one rider pushed through the controller, and the
// rider slot.

#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/CharacterController.h"
#include "game/mechanisms/PlatformFixture.h"

namespace {

using Axis = game::MovingPlatform_rb::MoveDirection;

class RigidPlatformTest : public test::PlatformFixture {};

TEST_F(RigidPlatformTest, TheScheduleEasesByCosineOrBySmoothstep) {
    game::MovingPlatform_rb& platform = RigidPlatform(Axis::x, 0, 4, {0, 3, 0});
    RunStep();
    struct Case {
        bool sin;
        float share;  // of the run, in path units
        float expected;
    };
    // L = 4, speed 2: b = 2 t. Smoothstep at a quarter: 3/16 - 2/64 = 0.15625 of L.
    const Case cases[] = {
        {false, 0.5f, 0.5f},        {true, 0.5f, 0.5f},  {false, 0.25f, 0.15625f},
        {true, 0.25f, 0.14644661f}, {false, 1.0f, 1.0f}, {true, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        platform.sin = c.sin;
        const float clock = c.share * 4.0f / 2.0f;
        EXPECT_NEAR(platform.CalcPosition(clock), c.expected * 4.0f, 1e-4f)
            << (c.sin ? "cosine" : "smoothstep") << " at " << c.share;
    }
    // Falling, after the rest of 1 s at max: halfway down at b = L + s + L/2.
    platform.sin = false;
    EXPECT_NEAR(platform.CalcPosition((4 + 2 + 2) / 2.0f), 2.0f, 1e-4f);
    EXPECT_NEAR(platform.CalcPosition((4 + 2 + 4 + 1) / 2.0f), 0.0f, 1e-4f) << "resting at min";
}

TEST_F(RigidPlatformTest, ItsRiderGoesWithItOnceAndAWallStopsTheRiderButNotThePlatform) {
    // Starting at 0 it heads for min (0): placed at 0 it rests, then rises to 4 along x.
    game::MovingPlatform_rb& platform = RigidPlatform(Axis::x, 0, 4, {0, 0, 0}, 4.0f);
    game::MyPlayerCharacter& rider = Character({0, kThickness / 2 + 0.02f, 0});
    RunSteps(5);
    ASSERT_EQ(platform.player.Get(), rider.characterController.Get());
    ASSERT_TRUE(rider.GetTransform().IsChildOf(platform.GetTransform()));
    const float offset = Position(rider).x - Position(platform).x;
    for (int step = 0; step < 60; ++step) {
        RunStep();
        ASSERT_NEAR(Position(rider).x - Position(platform).x, offset, 1e-3f)
            << "carried exactly once, step " << step;
    }

    // A wall above the platform's path, at the rider's height.
    ClearScene();
    game::MovingPlatform_rb& next = RigidPlatform(Axis::x, 0, 4, {0, 0, 0}, 4.0f);
    Block({2.5f, kThickness / 2 + 0.6f + 1.5f, 0}, {1, 3, 1}, "Wall");
    game::MyPlayerCharacter& blocked = Character({0, kThickness / 2 + 0.02f, 0});
    RunSteps(130);
    EXPECT_GT(Position(next).x, 3.9f) << "the platform went on";
    EXPECT_NEAR(Position(blocked).x, 2.0f - kRadius - 0.02f, 0.02f) << "the rider stayed back";
}

TEST_F(RigidPlatformTest, ALaterRiderTakesTheSlotAndEitherLeavingEmptiesIt) {
    game::MovingPlatform_rb& platform = RigidPlatform(Axis::y, 0, 4, {0, 0, 0}, 4.0f);
    platform.stopTime = 100.0f;  // resting at min throughout
    game::MyPlayerCharacter& first = Character({-1, kThickness / 2 + 0.02f, 0}, "First");
    RunSteps(5);
    game::MyPlayerCharacter& second = Character({1, kThickness / 2 + 0.02f, 0}, "Second");
    RunSteps(5);
    EXPECT_EQ(platform.player.Get(), second.characterController.Get());
    first.GetTransform().SetPosition({-10, 0.3f, 0});
    RunSteps(3);
    EXPECT_FALSE(platform.player) << "emptied by whoever leaves";
    EXPECT_EQ(first.GetTransform().Parent(), nullptr);
}

}  // namespace
