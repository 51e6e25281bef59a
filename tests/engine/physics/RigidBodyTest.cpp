/*
 * Runs small scenes for fixed lengths of time and compares where bodies end up with simple
 * kinematics: carrying by moving platforms, removing a body, switching to kinematic and back,
 * gravity, added acceleration, locked axes and a bad mass. Forces and platform motion are applied
 * from a FixedDriver, so they happen once per fixed step rather than once per frame. Exact
 * comparisons are used where an axis or a body must not move at all, tolerances where the result
 * depends on stepping.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/PhysicsTestScene.h"
#include "engine/scene/World.h"

namespace {

class RigidBodyTest : public test::PhysicsTest {};

// How the platform is moved: MovePosition on a kinematic body, or SetPosition on an object that
// has a collider but no body. In the last case the crate is also a child of the platform, so it
// must not be carried twice.
enum class Drive { KinematicBody, Transform, TransformWithRiderParented };

struct CarryCase {
    const char* name;
    Drive drive;
    // The steady velocity, reached after the half-second ramp. Its length must be 1 for the 1.75
    // units expected below.
    glm::vec3 velocity;
};

// A platform 4 wide that speeds up over half a second (gently enough for friction to hold the
// box) and then moves at a steady speed, for 2 s in all: the box keeps its place on the platform
// and does not bounce on it.
TEST_F(RigidBodyTest, AMovingPlatformCarriesTheBoxRestingOnIt) {
    const std::vector<CarryCase> cases = {
        {"kinematic body, sideways", Drive::KinematicBody, {1, 0, 0}},
        {"kinematic body, rising", Drive::KinematicBody, {0, 1, 0}},
        {"moved by its transform, sideways", Drive::Transform, {1, 0, 0}},
        {"moved by its transform, rising", Drive::Transform, {0, 1, 0}},
        {"rider parented, sideways", Drive::TransformWithRiderParented, {1, 0, 0}},
        {"rider parented, rising", Drive::TransformWithRiderParented, {0, 1, 0}},
    };
    float z = 0.0f;
    for (const CarryCase& c : cases) {
        SCOPED_TRACE(c.name);
        z += 10.0f;  // each case in its own lane
        const glm::vec3 start{0, 0, z};
        engine::Object& platform = Box("Platform", start, {4, 0.5f, 2}).GetObject();
        engine::RigidBody* driven = nullptr;
        if (c.drive == Drive::KinematicBody) {
            driven = &platform.AddComponent<engine::RigidBody>();
            driven->isKinematic = true;
        }
        // Starts in contact: the platform's half height 0.25 plus the crate's 0.5 gives 0.75.
        engine::RigidBody& crate = DynamicBox("Crate", start + glm::vec3(0, 0.75f, 0));
        crate.lockPosition.z = true;
        // Leaves rotation about z free, so the crate could still tip in the plane of motion.
        crate.lockRotation = {true, true, false};
        if (c.drive == Drive::TransformWithRiderParented)
            crate.GetTransform().SetParent(&platform.GetTransform());
        engine.RunSeconds(0.5);  // settle

        const glm::vec3 platformBefore = platform.GetTransform().Position();
        const glm::vec3 crateBefore = crate.GetTransform().Position();
        // Added after settling, so the platform stands still until the starting positions are
        // taken. The lambda refers to locals of this loop pass, and the platform is destroyed
        // before they go out of scope.
        auto& driver = platform.AddComponent<test::FixedDriver>();
        int steps = 0;
        driver.step = [&] {
            // Grows from 0 to 1 over 0.5 s, which is an acceleration of 2 units/s²; after 0.25 s
            // the factor is 0.5. Starting at full speed would make the crate slip.
            float speedUp = std::min(++steps * engine::Time::FixedDeltaTime() / 0.5f, 1.0f);
            glm::vec3 next = platform.GetTransform().Position() +
                             c.velocity * speedUp * engine::Time::FixedDeltaTime();
            if (driven)
                driven->MovePosition(next);
            else
                platform.GetTransform().SetPosition(next);
        };
        // Start beyond any height reached here, so the first frame sets both.
        float lowest = 1e9f, highest = -1e9f;
        for (int frame = 0; frame < 120; ++frame) {
            engine.RunFrames(1);
            float above = crate.GetTransform().Position().y - platform.GetTransform().Position().y;
            lowest = std::min(lowest, above);
            highest = std::max(highest, above);
        }
        glm::vec3 platformMoved = platform.GetTransform().Position() - platformBefore;
        glm::vec3 crateMoved = crate.GetTransform().Position() - crateBefore;
        // The ramp covers 0.5 s at an average speed of 0.5, which is 0.25, and the remaining 1.5 s
        // at speed 1 add 1.5.
        EXPECT_NEAR(glm::length(platformMoved), 1.75f, 0.05f);
        EXPECT_NEAR(crateMoved.x, platformMoved.x, 0.005f);
        EXPECT_NEAR(crateMoved.y, platformMoved.y, 0.005f);
        EXPECT_EQ(crateMoved.z, 0.0f);
        // Compares the spread of the height over the run, so a brief hop fails even if the crate
        // lands back in place.
        EXPECT_LT(highest - lowest, 0.005f) << "no bouncing on the platform";
        engine.World().DestroyNow(platform);
        // A parented crate goes with its platform, so the reference must not be used in that case.
        if (c.drive != Drive::TransformWithRiderParented)
            engine.World().DestroyNow(crate.GetObject());
    }
}

TEST_F(RigidBodyTest, RemovingTheBodyLeavesItsColliderStandingAsAStaticOne) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 2});
    engine::RigidBody& lower = DynamicBox("Lower", {0, 3, 0});
    engine.RunSeconds(1.5);
    ASSERT_NEAR(lower.GetTransform().Position().y, 0.5f, 0.02f);
    // Destruction is deferred: the component stays reachable until the frame ends, and the
    // reference is dead after that.
    engine.World().Destroy(lower);
    ASSERT_NE(lower.GetObject().GetComponent<engine::RigidBody>(), nullptr) << "until frame end";
    engine.RunFrames(1);
    // Looked up by name, because lower can no longer be used to reach its object.
    engine::Object& lowerObject = *engine.World().Find("Lower");
    EXPECT_EQ(lowerObject.GetComponent<engine::RigidBody>(), nullptr);
    engine::RigidBody& upper = DynamicBox("Upper", {0, 3, 0});
    engine.RunSeconds(1.5);
    // The old box's top is at 1, so the centre rests at 1.5; had the collider gone with the body,
    // it would be 0.5.
    EXPECT_NEAR(upper.GetTransform().Position().y, 1.5f, 0.02f) << "rests on the old body";
    EXPECT_NEAR(lowerObject.GetTransform().Position().y, 0.5f, 0.02f);
}

TEST_F(RigidBodyTest, SwitchingKinematicHoldsTheBodyAndSwitchingBackLetsItFall) {
    engine::RigidBody& crate = DynamicBox("Crate", {0, 10, 0});
    engine.RunSeconds(0.5);
    float heldAt = crate.GetTransform().Position().y;
    // Half a second of falling covers about 1.23 units, so the crate is clearly moving when it is
    // switched.
    ASSERT_LT(heldAt, 9.0f);
    crate.isKinematic = true;
    engine.RunSeconds(0.5);
    EXPECT_EQ(crate.GetTransform().Position().y, heldAt);
    crate.isKinematic = false;
    engine.RunSeconds(0.5);
    float fallen = heldAt - crate.GetTransform().Position().y;
    // About 1.23 units. Had the earlier speed of about 4.9 survived the switch, the fall would be
    // roughly 2.45 longer.
    EXPECT_NEAR(fallen, 0.5f * 9.81f * 0.25f, 0.1f) << "from rest, as a new fall";
}

TEST_F(RigidBodyTest, GravitySwitchAndAddedAccelerationChangeVelocityWhateverTheMass) {
    for (float mass : {0.5f, 20.0f}) {
        SCOPED_TRACE(mass);
        engine::RigidBody& floating = DynamicBox("Floating", {0, 0, 0}, glm::vec3(1.0f), mass);
        floating.useGravity = false;
        engine::RigidBody& pulled = DynamicBox("Pulled", {5, 0, 0}, glm::vec3(1.0f), mass);
        pulled.useGravity = false;
        auto& driver = pulled.GetObject().AddComponent<test::FixedDriver>();
        driver.step = [&] { pulled.AddAcceleration({2, 0, 0}); };
        engine.RunSeconds(1);
        EXPECT_EQ(floating.GetTransform().Position(), glm::vec3(0.0f));
        // 2 units/s² for 1 s gives 2 for both masses; treated as a force, it would give 4 for mass
        // 0.5 and 0.1 for mass 20.
        EXPECT_NEAR(pulled.Velocity().x, 2.0f, 0.05f);
        EXPECT_NEAR(pulled.Velocity().y, 0.0f, 1e-6f);
        // Clears both objects, since the next mass builds its pair at the same places.
        engine.World().DestroyNow(floating.GetObject());
        engine.World().DestroyNow(pulled.GetObject());
    }
}

TEST_F(RigidBodyTest, LockedAxesHoldAgainstContactsAndSetVelocityIsReadBack) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 4});
    // A ramp turned about x would push a free box towards -z as it slides.
    engine::Object& ramp = Box("Ramp", {0, 1, 0}, {2, 0.2f, 3}).GetObject();
    ramp.GetTransform().SetEulerAngles({30, 0, 10});
    engine::RigidBody& crate = DynamicBox("Crate", {0, 3, 0}, glm::vec3(0.5f));
    crate.lockPosition.z = true;
    crate.lockRotation = {true, true, false};
    engine.RunSeconds(2);
    // Exact, because a locked axis must not drift even slightly while the ramp pushes along it.
    EXPECT_EQ(crate.GetTransform().Position().z, 0.0f);
    glm::vec3 euler = crate.GetTransform().EulerAngles();
    EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
    EXPECT_NEAR(euler.y, 0.0f, 1e-3f);
    crate.SetVelocity({4, 0, 0});
    // Read back before another step runs, so gravity and friction have not changed it yet.
    EXPECT_EQ(crate.Velocity(), glm::vec3(4, 0, 0));
}

TEST_F(RigidBodyTest, ANonPositiveMassIsReportedOnceAndTheBodyFallsAsIfItWeighedOne) {
    engine::RigidBody& crate = DynamicBox("Crate", {0, 10, 0}, glm::vec3(1.0f), 0.0f);
    engine.RunSeconds(1);
    // A one-second fall covers 4.905 units, ending near 5.095; the tolerance leaves room for the
    // stepwise integration.
    EXPECT_NEAR(crate.GetTransform().Position().y, 10.0f - 0.5f * 9.81f, 0.2f);
    // Comparing the whole list shows that the error is not repeated over the steps of that second.
    EXPECT_EQ(
        engine.Log().ErrorLines(),
        (std::vector<std::string>{"Crate: RigidBody mass 0.000000 is not positive; 1 is used"}));
}

}  // namespace
