/*
 * Drives a character's walking, turning, jumping, falling, landing and pushing through a headless
 * engine and checks where it ends up after a stretch of simulated time. Orders go to the
 * character's Locomotion; frames are then run, and position, facing, vertical speed and events are
 * read back. Table-driven tests share one floor between their cases and destroy the hero after
 * each, so the next one starts at the origin without company. Expected values come from a run
 * speed of 4 units per second, gravity of 9.81 and 60 frames per second, and tolerances are often
 * about one frame of motion.
 */
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "toolkit/character/CharacterFixture.h"
#include "toolkit/character/Locomotion.h"
#include "toolkit/character/PlayerCharacter.h"

namespace {

using Mode = toolkit::Locomotion::Mode;

class LocomotionTest : public test::CharacterFixture {};

// The facing of a character: the horizontal direction its forward axis points along.
glm::vec3 Facing(const toolkit::Character& character) {
    glm::vec3 forward = character.GetTransform().Forward();
    // Dropping y before normalizing keeps the length at 1 for a forward that leans up or down. The
    // forward must have some horizontal part, since a vertical one would leave a zero vector to
    // normalize.
    return glm::normalize(glm::vec3(forward.x, 0.0f, forward.z));
}

TEST_F(LocomotionTest, AWalkToATargetArrivesWithinTheArrivalDistanceAndEndsFacingTheFinalFacing) {
    // No value in facing means the walk ends without a final turn, and the facing is then not
    // checked.
    struct Case {
        const char* name;
        glm::vec3 target;
        std::optional<glm::vec3> facing;
        float arrivalDistance;
    };
    const std::vector<Case> cases = {
        {"right, exactly there, then facing the viewer", {3, 0, 0}, glm::vec3(0, 0, -1), 0.0f},
        {"left and back, stopping short, then facing right",
         {-2.5f, 0, 1},
         glm::vec3(1, 0, 0),
         0.5f},
        // The walk is horizontal: the height of the point does not matter.
        {"a point in the air, no final facing", {1.5f, 3, -2}, std::nullopt, 0.2f},
        {"already within the distance", {0.1f, 0, 0}, glm::vec3(-1, 0, 0), 0.25f},
    };
    Floor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toolkit::Character& hero = StandingHero();
        const glm::vec3 start = Position(hero);
        int arrivals = 0;
        hero.GetLocomotion().SetTarget(c.target, c.facing, c.arrivalDistance, [&] { ++arrivals; });
        // Travel time at 4 units per second plus one second to turn and settle: the first case
        // walks 3 units, so it gets 0.75 + 1 = 1.75 seconds.
        engine.RunSeconds(HorizontalDistance(start, c.target) / 4.0f + 1.0f);

        const glm::vec3 end = Position(hero);
        EXPECT_LE(HorizontalDistance(end, c.target), c.arrivalDistance + 1e-3f);
        // It stops at the arrival distance rather than walking on to the point.
        EXPECT_GE(HorizontalDistance(end, c.target),
                  std::min(c.arrivalDistance, HorizontalDistance(start, c.target)) - 0.07f);
        EXPECT_NEAR(end.y, start.y, 0.01f) << "a walk stays on the floor";
        EXPECT_EQ(arrivals, 1);
        if (c.facing) {
            // A dot product of unit vectors above 0.9999 means the two directions are less than
            // about 0.8 degrees apart.
            EXPECT_GT(glm::dot(Facing(hero), *c.facing), 0.9999f);
        }
        EXPECT_EQ(hero.GetLocomotion().CurrentMode(), Mode::Idle);

        // More frames after the arrival would show a walk that goes on creeping, or a callback
        // that fires again while the hero stands within the distance.
        engine.RunSeconds(0.5);
        EXPECT_NEAR(HorizontalDistance(Position(hero), end), 0.0f, 1e-4f) << "it stays there";
        EXPECT_EQ(arrivals, 1);
        engine.World().DestroyNow(hero.GetObject());
    }
}

TEST_F(LocomotionTest, WalkingTurnsTowardsTheWayAndGoesAtRunSpeedTimesTheDirectionsLength) {
    struct Case {
        glm::vec3 direction;
        float expectedSpeed;
    };
    // Half a unit of direction gives half the speed, 0.5 * 4 = 2. The last direction loses its 5
    // upwards and has its remaining length of 3 cut to 1, so it gives 4 and not 12.
    const std::vector<Case> cases = {
        {{1, 0, 0}, 4.0f},
        {{-0.5f, 0, 0}, 2.0f},
        // Longer directions are cut to unit length; up and down are dropped.
        {{0, 5, -3}, 4.0f},
    };
    Floor();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction.x << ", " << c.direction.y
                                        << ", " << c.direction.z);
        toolkit::Character& hero = StandingHero();
        const glm::vec3 start = Position(hero);
        hero.GetLocomotion().SetDirectionalDirection(c.direction);
        engine.RunSeconds(1.0);
        // The same flattening that the walk is expected to do: {0, 5, -3} becomes {0, 0, -1}.
        glm::vec3 way = glm::normalize(glm::vec3(c.direction.x, 0.0f, c.direction.z));
        glm::vec3 moved = Position(hero) - start;
        // The run lasts one second, so the distance along the way equals the speed. The tolerance
        // is one frame of travel, 4 / 60 = 0.067 at full speed, plus a little for rounding.
        EXPECT_NEAR(glm::dot(moved, way), c.expectedSpeed, c.expectedSpeed / 60.0f + 1e-3f);
        // Taking the part along the way out of the movement leaves the sideways and vertical
        // drift. It must stay near zero, so the hero may not walk a curve while it is still
        // turning.
        EXPECT_NEAR(glm::length(moved - way * glm::dot(moved, way)), 0.0f, 0.01f);
        EXPECT_GT(glm::dot(Facing(hero), way), 0.9999f);
        engine.World().DestroyNow(hero.GetObject());
    }
}

TEST_F(LocomotionTest, ZeroDirectionStopAndATurnToFaceEachEndAWalkToATargetAtOnce) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*order)(toolkit::Locomotion&);
        std::optional<glm::vec3> facing;
    };
    const std::vector<Case> cases = {
        {"directional zero",
         [](toolkit::Locomotion& locomotion) {
             locomotion.SetDirectionalDirection(glm::vec3(0.0f));
         },
         std::nullopt},
        {"stop", [](toolkit::Locomotion& locomotion) { locomotion.Stop(); }, std::nullopt},
        {"face the viewer",
         [](toolkit::Locomotion& locomotion) {
             locomotion.FaceDirection({0, 0, -1});
         },
         glm::vec3(0, 0, -1)},
    };
    Floor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toolkit::Character& hero = StandingHero();
        int arrivals = 0;
        // At 4 units per second the target is 25 seconds away, so an arrival within this test
        // could only come from the cancelling order. The final facing of +z differs from both
        // facings checked below, so it would show if it were applied after the cancel.
        hero.GetLocomotion().SetTarget({100, 0, 0}, glm::vec3(0, 0, 1), 0.0f, [&] { ++arrivals; });
        engine.RunSeconds(0.5);
        ASSERT_GT(Position(hero).x, 1.5f) << "it was walking";

        c.order(hero.GetLocomotion());
        // Checked before another frame runs: the order itself has to drop the target, not the next
        // update.
        EXPECT_FALSE(hero.GetLocomotion().HasTarget());
        const glm::vec3 stoppedAt = Position(hero);
        engine.RunSeconds(1.0);
        EXPECT_NEAR(HorizontalDistance(Position(hero), stoppedAt), 0.0f, 1e-4f);
        EXPECT_EQ(arrivals, 0) << "a cancelled walk never arrives";
        if (c.facing) {
            EXPECT_GT(glm::dot(Facing(hero), *c.facing), 0.9999f);
        } else {
            EXPECT_GT(Facing(hero).x, 0.9999f) << "still facing the way it walked";
        }
        engine.World().DestroyNow(hero.GetObject());
    }
}

TEST_F(LocomotionTest, AJumpPeaksAtTheBallisticHeightOfItsForceAndGravity) {
    struct Case {
        float force;
        float gravity;
    };
    // The height is force squared over twice the gravity: 36 / 19.62 = 1.83, 16 / 40 = 0.4 and 81
    // / 19.62 = 4.13 units.
    const std::vector<Case> cases = {{6.0f, -9.81f}, {4.0f, -20.0f}, {9.0f, -9.81f}};
    Floor();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "force " << c.force << ", gravity " << c.gravity);
        toolkit::Character& hero = StandingHero();
        toolkit::Locomotion& locomotion = hero.GetLocomotion();
        locomotion.jumpForce = c.force;
        locomotion.gravity = c.gravity;
        const float ground = Position(hero).y;

        EXPECT_EQ(locomotion.Jump(), 0);
        float apex = ground;
        bool leftGround = false;
        // The hero still counts as grounded when the loop begins, so being grounded ends it only
        // after a frame in the air has been seen. The cap of 600 frames, ten seconds, ends the
        // loop if the hero never leaves the ground or never comes back.
        for (int frame = 0; frame < 600 && !(leftGround && hero.IsGrounded()); ++frame) {
            engine.RunFrames(1);
            apex = std::max(apex, Position(hero).y);
            leftGround = leftGround || !hero.IsGrounded();
        }
        const float expected = c.force * c.force / (2.0f * std::abs(c.gravity));
        // The simulation moves in whole frames, so its peak lies slightly off the formula; 2
        // percent of the height is allowed.
        EXPECT_NEAR(apex - ground, expected, 0.02f * expected);
        EXPECT_TRUE(hero.IsGrounded());
        engine.RunFrames(10);
        EXPECT_NEAR(Position(hero).y, ground, 1e-3f) << "back on the floor";
        engine.World().DestroyNow(hero.GetObject());
    }
}

TEST_F(LocomotionTest, NoJumpInTheAir) {
    // No floor is made here, so the hero falls for as long as the test runs.
    toolkit::Character& hero = Hero({0, 5, 0});
    engine.RunFrames(5);
    ASSERT_FALSE(hero.IsGrounded());
    toolkit::Locomotion& locomotion = hero.GetLocomotion();
    const float falling = locomotion.VerticalSpeed();
    ASSERT_LT(falling, 0.0f);

    EXPECT_EQ(locomotion.Jump(), -1);
    EXPECT_EQ(locomotion.Jump(20.0f), -1);
    // Exact equality, as no frame has run since the speed was read: a refused jump must leave it
    // untouched.
    EXPECT_EQ(locomotion.VerticalSpeed(), falling);
    // A delay of zero still goes through the routine. Had the jump of 20 been granted, the speed
    // would be upwards after this frame instead of further down.
    hero.StartRoutine(hero.DelayedJump(0.0f, 20.0f));
    engine.RunFrames(1);
    EXPECT_LT(locomotion.VerticalSpeed(), falling) << "the delayed jump found no ground either";
}

TEST_F(LocomotionTest, GravityOffKeepsTheVerticalSpeedAtZeroAndOnAgainFallsNoFasterThanTheLimit) {
    toolkit::Character& hero = Hero({0, 50, 0});
    toolkit::Locomotion& locomotion = hero.GetLocomotion();
    // Ten frames of falling build up a downward speed first, so the explicit reset below has
    // something to clear and the hover starts from rest.
    engine.RunFrames(10);
    locomotion.SetGravity(false);
    locomotion.SetVerticalSpeed(0.0f);
    const float height = Position(hero).y;
    engine.RunSeconds(1.0);
    EXPECT_EQ(locomotion.VerticalSpeed(), 0.0f);
    EXPECT_EQ(Position(hero).y, height);
    EXPECT_FALSE(locomotion.UseGravity());

    locomotion.SetGravity(true);
    locomotion.maxFallSpeed = 6.0f;
    // Two seconds at 9.81 would reach 19.6, so the limit of 6 must cut in, after about 0.6
    // seconds. The fall is then about 1.8 units until the limit and 8.3 after it, well past the 6
    // checked below.
    engine.RunSeconds(2.0);
    EXPECT_EQ(locomotion.VerticalSpeed(), -6.0f);
    EXPECT_LT(Position(hero).y, height - 6.0f);
}

TEST_F(LocomotionTest, TheLandingEventFiresOncePerLandingWithTheSpeed) {
    Floor();
    toolkit::Character& hero = Hero({0, 2, 0});
    std::vector<float> landings;
    hero.onLand.AttachFunction(this, 0, [&](float speed) { landings.push_back(speed); });
    // Speed gained in one frame, 0.16. A landing is noticed on a whole frame, so the reported
    // speed can be off by about that much.
    const float gravityStep = 9.81f / 60.0f;

    engine.RunSeconds(2.0);
    ASSERT_EQ(landings.size(), 1u);
    // Falling 2 units gives sqrt(2 * 9.81 * 2) = 6.26 downwards. The event has to carry the speed
    // of the impact, although the locomotion itself reads zero once the hero stands.
    EXPECT_NEAR(landings[0], -std::sqrt(2.0f * 9.81f * 2.0f), gravityStep + 0.05f);
    EXPECT_EQ(hero.GetLocomotion().VerticalSpeed(), 0.0f);

    ASSERT_EQ(hero.GetLocomotion().Jump(), 0);
    engine.RunSeconds(2.0);
    ASSERT_EQ(landings.size(), 2u);
    // A jump that comes down at the height it left from lands with its launch speed reversed.
    EXPECT_NEAR(landings[1], -hero.GetLocomotion().jumpForce, gravityStep + 0.05f);

    hero.GetLocomotion().SetDirectionalDirection({1, 0, 0});
    engine.RunSeconds(1.0);
    EXPECT_EQ(landings.size(), 2u) << "walking on the floor is no landing";
}

TEST_F(LocomotionTest, ADelayedJumpWaitsItsSecondsOnTheCharactersOwnRoutine) {
    Floor();
    toolkit::Character& hero = StandingHero();
    const float ground = Position(hero).y;
    hero.StartRoutine(hero.DelayedJump(0.5f, 5.0f));
    // Just short of the 0.5 second delay, so nothing may have moved. At 0.65 seconds the jump has
    // had about 0.15 seconds, which lifts it 5 * 0.15 - 0.11 = 0.64, well over the 0.2 asked for.
    engine.RunSeconds(0.45);
    EXPECT_NEAR(Position(hero).y, ground, 1e-4f);
    engine.RunSeconds(0.2);
    EXPECT_GT(Position(hero).y, ground + 0.2f);
}

TEST_F(LocomotionTest, ACharacterTiltedByAParentStandsUprightAboutItsMiddleFacingTheSameWay) {
    Floor();
    toolkit::Character& hero = StandingHero();
    // Facing +x makes this the hard case: the quarter turn about z swings the forward axis
    // straight up, so the old facing cannot be read from its horizontal part.
    hero.GetLocomotion().FaceDirection({1, 0, 0});
    engine.RunSeconds(0.5);
    for (bool atOnce : {false, true}) {
        SCOPED_TRACE(atOnce ? "stood up at once" : "stood up by the next frame");
        // Carried through a quarter turn about the middle of its capsule, then let go: its feet
        // are 0.9 to the side of the middle, and standing up about them would put the capsule
        // 0.9 away from where it was carried.
        engine::Object& carrier = engine.CreateObject("Carrier");
        // The carrier sits at the middle before the hero is attached and turns only after that, so
        // the hero swings about its own middle. The check after the release makes sure that the
        // tilt outlasts the parent.
        const glm::vec3 middle = Position(hero) + glm::vec3(0, 0.9f, 0);
        carrier.GetTransform().SetPosition(middle);
        hero.GetTransform().SetParent(&carrier.GetTransform());
        carrier.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
        hero.GetTransform().SetParent(nullptr);
        ASSERT_LT(hero.GetTransform().Up().y, 0.1f);

        if (atOnce) {
            hero.GetLocomotion().StandUpright();
            EXPECT_LT(glm::distance(Position(hero), middle - glm::vec3(0, 0.9f, 0)), 1e-5f);
        } else {
            engine.RunFrames(1);
            // Gravity may act in this frame, but one frame from rest drops only about 9.81 / 3600
            // = 0.003 units, within the 0.01 allowed.
            EXPECT_LT(glm::distance(Position(hero), middle - glm::vec3(0, 0.9f, 0)), 0.01f)
                << "one frame's fall at most";
        }
        EXPECT_GT(hero.GetTransform().Up().y, 0.9999f);
        EXPECT_GT(Facing(hero).x, 0.9999f);
        engine.RunSeconds(0.5);
    }
}

TEST_F(LocomotionTest, PushForceDecidesWhetherAWalkIntoALooseBoxPushesIt) {
    struct Case {
        float pushForce;
        bool pushed;
    };
    Floor();
    for (const Case& c : {Case{0.0f, false}, Case{1.0f, true}}) {
        SCOPED_TRACE(testing::Message() << "push force " << c.pushForce);
        engine::Object& box = engine.CreateObject("Crate");
        // The crate is one unit wide, so its near face is at x = 0.7, in the way of a hero that
        // would otherwise walk 4 units in the second.
        box.GetTransform().SetPosition({1.2f, 0.5f, 0.0f});
        box.AddComponent<engine::BoxCollider>().size = glm::vec3(1.0f);
        box.AddComponent<engine::RigidBody>();
        toolkit::Character& hero = StandingHero();
        hero.GetLocomotion().pushForce = c.pushForce;
        hero.GetLocomotion().SetDirectionalDirection({1, 0, 0});
        engine.RunSeconds(1.0);
        float moved = box.GetTransform().Position().x - 1.2f;
        if (c.pushed) {
            EXPECT_GT(moved, 0.5f);
        } else {
            EXPECT_LT(moved, 0.01f);
        }
        engine.World().DestroyNow(hero.GetObject());
        engine.World().DestroyNow(box);
        // Runs a frame with both gone before the next case puts a new crate and hero in the same
        // places.
        engine.RunFrames(1);
    }
}

TEST_F(LocomotionTest, APlayerCharactersInputModeSaysHowTheUsersAxisMovesIt) {
    using InputMode = toolkit::PlayerCharacter::InputMode;
    struct Case {
        InputMode mode;
        glm::vec3 expectedMove;
    };
    // The axis has length 1, so Directional walks at full speed with the axis' y going to z: 2.4
    // and 3.2 units in a second. SideScrollX drops the y without stretching what is left, so it
    // moves 2.4 and not 4.
    const std::vector<Case> cases = {
        {InputMode::None, {0, 0, 0}},
        {InputMode::Directional, {4 * 0.6f, 0, 4 * 0.8f}},
        {InputMode::SideScrollX, {4 * 0.6f, 0, 0}},
    };
    Floor();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto& hero = StandingHero<toolkit::PlayerCharacter>();
        hero.inputMode = c.mode;
        const glm::vec3 start = Position(hero);
        hero.SetInputAxis({0.6f, 0.8f});
        engine.RunSeconds(1.0);
        glm::vec3 moved = Position(hero) - start;
        EXPECT_NEAR(moved.x, c.expectedMove.x, 0.08f);
        EXPECT_NEAR(moved.z, c.expectedMove.z, 0.08f);

        // A still axis gives no order, so the game's orders stand.
        hero.SetInputAxis({0.0f, 0.0f});
        // Lets the released axis be taken in before the game gives its own order. The target is
        // one unit away, a quarter of a second at run speed, so half a second is enough.
        engine.RunFrames(1);
        hero.GetLocomotion().SetTarget(Position(hero) + glm::vec3(-1, 0, 0), std::nullopt, 0.0f);
        engine.RunSeconds(0.5);
        EXPECT_FALSE(hero.GetLocomotion().HasTarget()) << "the game's walk arrived";
        engine.World().DestroyNow(hero.GetObject());
    }
}

// Two engines in turn, so no fixture engine may be alive.
TEST(LocomotionDeterminism, TheSameOrdersGiveTheSameMotionBitForBit) {
    // Everything is built inside the lambda, so the first engine is gone before the second is
    // made. The hero drops from a height of 1, which takes about 27 of the first 40 frames, and
    // jumps 20 frames into the walk, so falling, turning, walking and jumping all feed the result.
    auto run = [] {
        test::TestEngine world;
        toolkit::RegisterCharacterComponents(world.Registry());
        engine::Object& floor = world.CreateObject("Floor");
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<engine::BoxCollider>().size = {40, 1, 40};
        engine::Object& object = world.CreateObject("Hero");
        object.GetTransform().SetPosition({0, 1, 0});
        auto& controller = object.AddComponent<engine::CharacterController>();
        controller.center = {0, 0.9f, 0};
        auto& hero = object.AddComponent<toolkit::Character>();
        world.RunFrames(40);
        hero.GetLocomotion().SetTarget({3, 0, 1}, glm::vec3(-1, 0, 0), 0.0f);
        world.RunFrames(20);
        hero.GetLocomotion().Jump();
        world.RunFrames(70);
        return std::make_pair(object.GetTransform().Position(), object.GetTransform().Rotation());
    };
    auto first = run();
    auto second = run();
    // Compared without a tolerance: a difference in the last bit already fails.
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
}

}  // namespace
