// The moving platform: its schedule under the speed limit, where it starts from its placement,
// sweeps that stop it, and the riders and boxes it carries.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/CharacterController.h"
#include "game/mechanisms/MovingPlatform2.h"
#include "game/mechanisms/PlatformFixture.h"

namespace {

using Axis = game::MovingPlatform::MoveDirection;
constexpr float kStep = 0.02f;

class MovingPlatformTest : public test::PlatformFixture {};

// A platform from 0 to 4 at speed 2 resting 1 s: the eased schedule runs ahead of the speed
// limit in mid-run, so the platform arrives late at 4 (0.22 s into the rest, with 0.02 s steps),
// rests until the rest is over and is back at 0 at 5.22 s, every step at most 2 x 0.02 units.
TEST_F(MovingPlatformTest, FollowsItsScheduleWithinTheSpeedLimitAndArrivesLate) {
    game::MovingPlatform& platform = Platform_(Axis::x, 0, 4, {0, 3, 0});
    float reachedTop = -1, leftTop = -1, reachedBottom = -1;
    float x = 0.0f;
    for (int step = 1; step <= 320; ++step) {
        RunStep();
        const float now = step * kStep;
        const float next = Position(platform).x;
        ASSERT_LE(std::abs(next - x), 2.0f * kStep + 1e-5f) << "at " << now << " s";
        EXPECT_NEAR(platform.lastVelocity.x, next - x, 1e-5f);
        if (next == 4.0f && reachedTop < 0)
            reachedTop = now;
        if (reachedTop > 0 && next < 4.0f && leftTop < 0)
            leftTop = now;
        if (leftTop > 0 && next == 0.0f && reachedBottom < 0)
            reachedBottom = now;
        x = next;
    }
    EXPECT_NEAR(reachedTop, 2.22f, 0.011f) << "about 0.2 s after the schedule's 2 s";
    EXPECT_NEAR(leftTop, 3.02f, 0.011f) << "the rest at 4 ends at 3 s";
    EXPECT_NEAR(reachedBottom, 5.22f, 0.011f);
    EXPECT_LE(platform.time * platform.velocity, platform.maxTV) << "the clock wraps each cycle";
}

TEST_F(MovingPlatformTest, StartsTowardsItsScheduleFromWhereItIsPlaced) {
    struct Case {
        const char* name;
        float placedAt;
        float firstStepSign;
    };
    const Case cases[] = {
        {"at max: the rest is over, down at once", 4.0f, -1.0f},
        {"at min: up at once", 0.0f, 1.0f},
        {"a quarter up: the eased schedule lies lower", 1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearScene();
        game::MovingPlatform& platform = Platform_(Axis::y, 0, 4, {0, c.placedAt, 0});
        RunStep();
        const float moved = Position(platform).y - c.placedAt;
        EXPECT_GT(moved * c.firstStepSign, 0.0f) << "moved " << moved;
    }
}

TEST_F(MovingPlatformTest, AnObstacleStopsItAgainstItAndTheClockGoesOn) {
    // Rising from 0 towards 4 under a block whose underside is 1.5 above the platform's top.
    game::MovingPlatform& platform = Platform_(Axis::y, 0, 4, {0, 0, 0});
    Block({0, kThickness / 2 + 1.5f + 0.5f, 0}, {4, 1, 1}, "Lid");
    RunSteps(110);
    EXPECT_NEAR(Position(platform).y, 1.5f, 2e-3f) << "up against the lid";
    // From now on, closer than a hundredth: every step is blocked, the clock still runs.
    const float clock = platform.time;
    RunSteps(20);
    EXPECT_NEAR(Position(platform).y, 1.5f, 2e-3f);
    EXPECT_EQ(platform.lastVelocity, glm::vec3(0.0f));
    EXPECT_NEAR(platform.time, clock + 20 * kStep, 1e-4f);
    // Once the schedule heads down, the lid no longer stands in its way.
    RunSteps(100);
    EXPECT_LT(Position(platform).y, 1.4f);
}

TEST_F(MovingPlatformTest, ARiderIsCarriedAFullCycleWithoutDrift) {
    game::MovingPlatform& platform = Platform_(Axis::x, 0, 4, {0, 2, 0});
    game::MyPlayerCharacter& rider = Rider({0.5f, 2 + kThickness / 2 + 0.02f, 0});
    RunSteps(5);
    ASSERT_TRUE(rider.GetTransform().IsChildOf(platform.GetTransform()));
    ASSERT_EQ(platform.playerList.size(), 1u);
    const glm::vec3 offset = Position(rider) - Position(platform);
    const glm::vec3 start = Position(rider);
    float worst = 0.0f;
    for (int step = 0; step < 300; ++step) {  // one 6-second cycle
        RunStep();
        worst = std::max(worst, glm::length(Position(rider) - Position(platform) - offset));
        ASSERT_TRUE(rider.IsGrounded()) << "step " << step;
    }
    EXPECT_LT(worst, 1e-3f) << "the rider keeps its place on the platform";
    EXPECT_LT(glm::length(Position(rider) - start), 1e-3f) << "back where it started";
}

TEST_F(MovingPlatformTest, ARiderOfALiftStaysOnItsTopAndGroundedBothWays) {
    game::MovingPlatform& lift = Platform_(Axis::y, 0, 3, {0, 0, 0});
    lift.stopTime = 0.5f;
    game::MyPlayerCharacter& rider = Rider({0, kThickness / 2 + 0.02f, 0});
    RunSteps(3);
    engine.Log().Clear();
    for (int step = 0; step < 200; ++step) {  // up, the rest, and most of the way down
        RunStep();
        const float feet = Position(rider).y - (Position(lift).y + kThickness / 2);
        ASSERT_NEAR(feet, 0.02f, 2e-3f) << "step " << step;
        ASSERT_TRUE(rider.IsGrounded()) << "step " << step;
    }
    EXPECT_FALSE(engine.Log().Contains("OnLand")) << "it never left the platform";
}

TEST_F(MovingPlatformTest, ABoxIsCarriedUpAndAnyBoxHittingACeilingStopsTheLift) {
    game::MovingPlatform& lift = Platform_(Axis::y, 0, 4, {0, 0, 0});
    engine::Object& box = RidableBox({0, kThickness / 2 + 0.5f, 0});
    // The box's top reaches the ceiling when the lift is 2 up.
    Block({0, kThickness / 2 + 1.0f + 2.0f + 0.5f, 0}, {4, 1, 1}, "Ceiling");
    RunSteps(5);
    ASSERT_TRUE(box.GetTransform().IsChildOf(lift.GetTransform()));
    ASSERT_EQ(lift.boxes.size(), 1u);
    RunSteps(150);
    EXPECT_NEAR(Position(lift).y, 2.0f, 0.03f) << "stopped when the box met the ceiling";
    EXPECT_NEAR(box.GetTransform().Position().y - Position(lift).y, kThickness / 2 + 0.5f, 0.03f)
        << "the box sits on the lift";
}

TEST_F(MovingPlatformTest, ABoxInItsWayStopsTheDescendingPlatformOnTopOfIt) {
    Block();
    Box({0, 0.5f, 0});
    // Placed at max (3), it comes down at once towards 0; the box's top is at 1.
    game::MovingPlatform& platform = Platform_(Axis::y, 0, 3, {0, 3, 0});
    RunSteps(150);
    EXPECT_NEAR(Position(platform).y - kThickness / 2, 1.0f, 2e-3f) << "resting on the box";
    EXPECT_EQ(platform.lastVelocity, glm::vec3(0.0f));
}

TEST_F(MovingPlatformTest, ARiderCarriedSidewaysStopsAtAWallThePlatformPassesUnder) {
    Platform_(Axis::x, 0, 4, {0, 0, 0});
    // A wall whose underside is 0.5 above the platform's top, its face at x = 3.
    Block({3.5f, kThickness / 2 + 0.5f + 2.0f, 0}, {1, 4, 1}, "Wall");
    game::MyPlayerCharacter& rider = Rider({0, kThickness / 2 + 0.02f, 0});
    RunSteps(120);  // the platform has reached 4; the rider has been held back since x = 2.6
    const float face = 3.0f - kRadius - rider.characterController->skinWidth;
    EXPECT_NEAR(Position(rider).x, face, 0.01f) << "up to the wall, not into it";
}

TEST_F(MovingPlatformTest, LeavingInTheAirHandsOverTheLastMotionWalkingOffDoesNot) {
    for (bool jump : {true, false}) {
        SCOPED_TRACE(jump ? "jumps off" : "walks off");
        ClearScene();
        Block({10, -0.5f, 0}, {40, 1, 1});
        game::MovingPlatform& platform = Platform_(Axis::x, 0, 6, {0, kThickness / 2, 0});
        platform.stopTime = 0.0f;
        game::MyPlayerCharacter& rider = Rider({0, kThickness + 0.02f, 0});
        RunSteps(60);  // well under way to the right
        ASSERT_GT(platform.lastVelocity.x, 0.0f);
        if (jump)
            rider.GetLocomotion().Jump();
        else
            rider.GetLocomotion().SetDirectionalDirection({-1, 0, 0});
        for (int step = 0; step < 40 && platform.playerList.size() == 1; ++step)
            RunStep();
        ASSERT_TRUE(platform.playerList.empty()) << "left the platform";
        EXPECT_EQ(rider.JumpFromPlatform, jump);
        EXPECT_EQ(rider.LastVelocity.x > 0.0f, jump);
        EXPECT_EQ(rider.GetTransform().Parent(), nullptr);
    }
}

TEST_F(MovingPlatformTest, TheCentredPlatformStartsMidwayAndRestsAtItsFourStops) {
    struct ExposedPlatform : game::MovingPlatform2 {
        using MovingPlatform2::CalcPosition;
    };
    ExposedPlatform& platform = Platform_<ExposedPlatform>(Axis::x, 0, 4, {2, 3, 0});
    RunStep();
    const float cycle = platform.maxTV / platform.velocity;
    EXPECT_NEAR(cycle, 8.0f, 1e-5f) << "four moves of 1 s and four rests of 1 s";
    const std::pair<float, float> moments[] = {{0.0f, 2.0f}, {1.5f, 4.0f}, {2.5f, 3.0f},
                                               {3.5f, 2.0f}, {5.5f, 0.0f}, {7.5f, 2.0f}};
    for (const auto& [clock, expected] : moments)
        EXPECT_NEAR(platform.CalcPosition(clock), expected, 1e-4f) << "clock " << clock;
}

TEST_F(MovingPlatformTest, BadLevelDataIsReportedOnceAndThePlatformStandsStill) {
    struct Case {
        const char* name;
        void (*spoil)(game::MovingPlatform&);
        const char* message;
    };
    const Case cases[] = {
        {"min above max", [](game::MovingPlatform& p) { p.min = 5; }, "field min (5)"},
        {"zero speed", [](game::MovingPlatform& p) { p.velocity = 0; }, "field velocity (0)"},
        {"negative speed", [](game::MovingPlatform& p) { p.velocity = -2; }, "field velocity (-2)"},
        {"no box collider", nullptr, "field box: the object has no BoxCollider"},
        {"no player relay",
         [](game::MovingPlatform& p) {
             auto* handler = p.GetObject().GetComponent<game::MovingPlatformTriggerHandler>();
             p.GetObject().GetWorld().DestroyNow(handler->playerTrigger->GetObject());
         },
         "field playerTrigger is not set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearScene();
        engine.Log().Clear();
        game::MovingPlatform& platform =
            Platform_(Axis::x, 0, 4, {0, 3, 0}, 3.0f, "Platform", c.spoil != nullptr);
        if (c.spoil)
            c.spoil(platform);
        RunSteps(30);
        EXPECT_EQ(Position(platform).x, 0.0f);
        std::vector<std::string> errors = engine.Log().ErrorLines();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("on \"Geometry/Platform\""), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("the platform stands still"), std::string::npos) << errors[0];
    }
}

}  // namespace
