// The sensors and motion helpers on and around player characters: the body sensor's push out of
// boxes, KeepUpRight, ChangeGravity, and the end of a platform's drift at a landing.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/player/ChangeGravity.h"
#include "game/player/KeepUpRight.h"
#include "game/player/PlayerCapsuleTrigger.h"
#include "game/player/PlayerFixture.h"

namespace {

class PlayerSensorsTest : public test::PlayerFixture {};

// The push is 1.5 times the overlap along x, away from the box. For a box at 0.65 the overlap is
// 0.85 - 0.65 = 0.2, so the character moves by -0.3; at 0.9 the overlap would be negative and
// nothing happens.
TEST_F(PlayerSensorsTest, TheBodySensorPushesOneAndAHalfOverlapsAwayFromABox) {
    struct Case {
        const char* name;
        float boxX;
        float pushed;
    };
    // The box (1 wide) and the capsule (0.7 wide) overlap by 0.85 - |dx|.
    const Case cases[] = {
        {"box on the right, overlapping by 0.2", 0.65f, -0.3f},
        {"box on the left, overlapping by 0.2", -0.65f, 0.3f},
        {"box level with the character: no direction", 0.0f, 0.0f},
        {"box clear of the character", 0.9f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearScene();
        Block();
        game::MyPlayerCharacter& character = StandingCharacter({0, 0, 0});
        auto& sensor = character.GetObject().AddComponent<game::PlayerCapsuleTrigger>();
        sensor.characterController = character.characterController;
        // At y = 3 the box starts 0.7 above the capsule's top, so it does not touch the character:
        // the sensor goes by x alone and is called by hand with no frame run.
        engine::Object& box = Box({c.boxX, 3, 0});
        const float before = Position(character).x;
        sensor.OnTriggerEnter(*box.GetComponent<engine::BoxCollider>());
        EXPECT_NEAR(Position(character).x - before, c.pushed, 1e-3f);
    }
}

TEST_F(PlayerSensorsTest, KeepUpRightHoldsTheWorldRotationUnderATurningParent) {
    engine::Object& parent = engine.CreateObject("Turntable");
    engine::Object& child = engine.CreateObject("Sign", &parent);
    child.GetTransform().SetLocalPosition({2, 0, 0});
    child.GetTransform().SetEulerAngles({0, 30, 0});
    const glm::quat upright = child.GetTransform().Rotation();
    child.AddComponent<game::KeepUpRight>();
    engine.RunFrames(1);
    for (int frame = 1; frame <= 30; ++frame) {
        parent.GetTransform().SetEulerAngles({0, 0, frame * 6.0f});
        engine.RunFrames(1);
        // A quaternion and its negative are the same rotation, hence the absolute value. The limit
        // allows about half a degree of error.
        EXPECT_GT(std::abs(glm::dot(child.GetTransform().Rotation(), upright)), 1 - 1e-5f);
    }
    const glm::vec3 carried = child.GetTransform().Position();
    EXPECT_NEAR(carried.x, -2.0f, 1e-4f) << "carried half a turn about z by the parent";
    EXPECT_NEAR(carried.y, 0.0f, 1e-4f);
}

TEST_F(PlayerSensorsTest, ChangeGravityGivesABodyItsOwnPull) {
    engine::Object& box = Box({0, 10, 0});
    auto& gravity = box.AddComponent<game::ChangeGravity>();
    // The pull is upwards, so a body still under world gravity as well would miss the expected
    // speed of 2 after one second.
    gravity.localGravity = {0, 2.0f, 0};
    engine.RunSeconds(1.0);
    EXPECT_FALSE(box.GetComponent<engine::RigidBody>()->useGravity);
    EXPECT_NEAR(box.GetComponent<engine::RigidBody>()->Velocity().y, 2.0f, 0.05f)
        << "falls up at 2 units per second squared";

    engine::Object& plain = engine.CreateObject("Plain");
    plain.AddComponent<game::ChangeGravity>();
    // The second half covers an object with no rigid body. The log is cleared first and two frames
    // run, so exactly one error also means it is not repeated each frame.
    engine.Log().Clear();
    engine.RunFrames(2);
    std::vector<std::string> errors = engine.Log().ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ChangeGravity on \"Plain\": field rBody"), std::string::npos)
        << errors[0];
}

TEST_F(PlayerSensorsTest, APlatformsDriftEndsWhenTheCharacterIsDownBeforeTheLandingEvent) {
    Block();
    game::MyPlayerCharacter& character = StandingCharacter({0, 0, 0});
    // As if the drift had just put it down between two frames: two physics steps run before
    // the locomotion notices the landing.
    character.JumpFromPlatform = true;
    character.LastVelocity = {0.05f, 0, 0};
    // Called by hand, so no frame gives the locomotion a chance to report a landing; the steps
    // have to find the character grounded and drop the drift themselves.
    character.FixedUpdate();
    character.FixedUpdate();
    EXPECT_FALSE(character.JumpFromPlatform);
    EXPECT_EQ(character.LastVelocity, glm::vec3(0.0f));
    // Read after the two steps, so a shift they made is not counted, only sliding that goes on
    // afterwards.
    const float x = Position(character).x;
    engine.RunSeconds(0.5);
    EXPECT_NEAR(Position(character).x, x, 1e-4f) << "no slide along the ground";
}

}  // namespace
