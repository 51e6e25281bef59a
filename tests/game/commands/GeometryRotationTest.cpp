/*
 * Sends turn commands to the movement manager and checks how the level geometry rotates, what
 * becomes of the characters meanwhile, and when a turn is dropped or refused. A test loads a level
 * through the fixture, sends a command with SetInputValue and then steps the shared engine. The
 * command takes effect inside that call, so reads made before the next RunFrames see the turn at
 * its very start. A value equal to the last one is no change, so two equal turns in a row need
 * another command between them.
 */
#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/physics/CharacterController.h"
#include "engine/scene/Transform.h"
#include "game/commands/ButtonInput.h"
#include "game/commands/MovementFixture.h"
#include "game/commands/MovementManager.h"
#include "game/player/MyPlayerCharacter.h"
#include "toolkit/character/Locomotion.h"

namespace {

using game::ButtonInput;
using game::MyPlayerCharacter;

// How far, in degrees, one rotation is from another.
float DegreesBetween(const glm::quat& a, const glm::quat& b) {
    // The dot product of two unit quaternions is the cosine of half the angle between them: a
    // quarter turn gives 0.7071, acos gives 45 degrees, doubled to 90. abs() is needed because q
    // and -q are the same rotation, and min() because rounding can push the dot above 1, where
    // acos returns NaN. Near 1 the result is coarse: one float step below 1 already reads as about
    // 0.04 degrees.
    float dot = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(dot));
}

class GeometryRotationTest : public test::MovementFixture {
protected:
    // Runs frames until the turn is over (at most two seconds' worth); returns how many.
    int RunUntilTurned() {
        // The cap keeps a turn that never ends from hanging the run. Reaching it is not reported,
        // so a caller that depends on the finished state must ask GeometryIsRotating() afterwards.
        int frames = 0;
        while (Manager().GeometryIsRotating() && frames < 120) {
            engine.RunFrames(1);
            ++frames;
        }
        return frames;
    }
};

TEST_F(GeometryRotationTest, AQuarterTurnEasesInAndOutAndEndsExactlyOnTheTurnInTheGeometrysAxes) {
    struct Case {
        ButtonInput command;
        float degrees;
    };
    for (const Case& c :
         {Case{ButtonInput::RotateLeft, 90.0f}, Case{ButtonInput::RotateRight, -90.0f}}) {
        SCOPED_TRACE(game::ButtonInputName(c.command));
        // Turned half round about y, so the geometry's own depth axis is the world's -z: the turn
        // must be r1 x quarter turn, not quarter turn x r1.
        LoadLevel({CharacterEntry("Player", {0, 0, 0})}, {}, {}, {0, 180, 0});
        Settle();
        const glm::quat r1 = Geometry().Rotation();
        // Multiplying on the right turns about the geometry's own axes. With the half turn about y
        // in r1, +90 about its own z is -90 about the world's z, so the wrong order would end 180
        // degrees away.
        const glm::quat r2 = r1 * engine::EulerToQuat({0, 0, c.degrees});

        Manager().SetInputValue(c.command);
        ASSERT_TRUE(Manager().GeometryIsRotating());
        EXPECT_LT(DegreesBetween(Geometry().Rotation(), r1), 1e-3f) << "the first step is at t = 0";

        engine.RunFrames(15);
        // The three samples fit a quadratic ease over one second: 2t² gives 1/8 at t = 0.25 and
        // 1/2 at 0.5, and 1 - 2(1 - t)² gives 7/8 at 0.75.
        EXPECT_NEAR(DegreesBetween(Geometry().Rotation(), r1), 90.0f / 8.0f, 1e-2f)
            << "one eighth of the turn at 0.25 s";
        // The angle above has no sign or axis, so a turn the wrong way would pass it; comparing
        // with the point an eighth of the way along the arc to r2 catches that.
        EXPECT_LT(DegreesBetween(Geometry().Rotation(), glm::slerp(r1, r2, 0.125f)), 1e-2f)
            << "about the geometry's own depth axis";
        engine.RunFrames(15);
        EXPECT_NEAR(DegreesBetween(Geometry().Rotation(), r1), 45.0f, 1e-2f)
            << "half of it at 0.5 s";
        engine.RunFrames(15);
        EXPECT_NEAR(DegreesBetween(Geometry().Rotation(), r1), 90.0f * (1.0f - 2.0f / 16.0f), 1e-2f)
            << "seven eighths at 0.75 s";

        RunUntilTurned();
        ASSERT_FALSE(Manager().GeometryIsRotating());
        // Exactly r2, as the engine stores a rotation (normalised).
        const glm::quat end = Geometry().Rotation();
        // Exact equality demands that the turn ends by setting the target, not by stopping at a
        // sum of steps. It also pins the sign of the quaternion, which DegreesBetween ignores.
        const glm::quat exact = glm::normalize(r2);
        EXPECT_EQ(end.w, exact.w);
        EXPECT_EQ(end.x, exact.x);
        EXPECT_EQ(end.y, exact.y);
        EXPECT_EQ(end.z, exact.z);
    }
}

TEST_F(GeometryRotationTest, TheFirstCharacterRidesInABubbleAndTheOthersStayWhereTheyStood) {
    LoadLevel({CharacterEntry("First", {2, 0, 0}), CharacterEntry("Second", {-4, 0, 0})});
    Settle();
    MyPlayerCharacter& first = Character("First");
    MyPlayerCharacter& second = Character("Second");
    const glm::vec3 secondFeet = Feet(second);

    Manager().SetInputValue(ButtonInput::RotateLeft);
    engine::Transform* bubble = first.GetTransform().Parent();
    ASSERT_NE(bubble, nullptr) << "the first character rides in a bubble";
    // The path is kept as text because the bubble is destroyed when the turn ends, which leaves
    // the pointer dangling.
    const std::string bubblePath = bubble->GetObject().Path();
    EXPECT_EQ(bubble->Parent(), &Geometry()) << "which turns with the geometry";
    const glm::vec3 center = first.Bounds().center;
    EXPECT_LT(glm::distance(bubble->Position(), center), 1e-4f) << "around the character";
    EXPECT_FALSE(first.characterController->Enabled());
    EXPECT_EQ(second.GetTransform().Parent(), nullptr);
    EXPECT_TRUE(second.characterController->Enabled());

    engine.RunFrames(30);
    EXPECT_NEAR(Feet(second).x, secondFeet.x, 1e-3f) << "the second stays where it stood";
    EXPECT_NE(first.GetTransform().Parent(), nullptr);

    // Check the end in the frame the turn ends, before the character falls.
    while (Manager().GeometryIsRotating())
        engine.RunFrames(1);
    EXPECT_EQ(first.GetTransform().Parent(), nullptr) << "back at the top level";
    EXPECT_TRUE(first.characterController->Enabled());
    EXPECT_EQ(engine.World().FindPath(bubblePath), nullptr) << "the bubble is gone";
    // Carried round the geometry's origin, and stood up about the middle of its capsule.
    const glm::vec3 turned = engine::EulerToQuat({0, 0, 90}) * center;
    // The centre is what the turn carries, not the feet. A left quarter turn maps (x, y) to (-y,
    // x), so a centre near (2, 0.9) goes to (-0.9, 2) and the feet end at (-0.9, 1.1); turning the
    // feet themselves would give (0, 2).
    EXPECT_LT(glm::distance(first.Bounds().center, turned), 1e-3f);
    EXPECT_LT(glm::distance(Feet(first), turned - glm::vec3(0, 0.9f, 0)), 1e-3f);
    EXPECT_GT(first.GetTransform().Up().y, 0.99999f) << "upright";
}

// A closed room 6 by 6 inside, as deep as level geometry, centred on the geometry's origin so
// that every quarter turn puts a wall where the floor was; a reset plane far below it.
TEST_F(GeometryRotationTest, TheCarriedCharacterLandsOnTheFloorOfItsPlaneAfterAnyRunOfTurns) {
    struct Case {
        const char* turns;  // L: RotateLeft, R: RotateRight
        float feetX;        // 2.6 stands in a corner, a hand's breadth from the right wall
    };
    // The corner starts are the hard ones. From feet at (2.6, -3) the centre is near (2.6, -2.1);
    // a right turn carries it to (-2.1, -2.6), which would stand the feet at -3.5, half a unit
    // below the floor's top. A left turn gives (2.1, 2.6), with the head half a unit into the
    // ceiling. The character must still end up inside the room.
    const Case cases[] = {{"LLLL", 0.0f}, {"RRRR", 0.0f}, {"LLLL", 2.6f}, {"RRRR", 2.6f},
                          {"LL", 2.6f},   {"LR", 2.6f},   {"RL", 2.6f},   {"RR", 2.6f},
                          {"LL", -2.6f},  {"RR", -2.6f}};
    wideFloor = false;
    const std::vector<nlohmann::json> room = {BlockEntry("Floor", {0, -3.5f, 0}, {8, 1, 1}),
                                              BlockEntry("Ceiling", {0, 3.5f, 0}, {8, 1, 1}),
                                              BlockEntry("Left", {-3.5f, 0, 0}, {1, 8, 1}),
                                              BlockEntry("Right", {3.5f, 0, 0}, {1, 8, 1})};
    // The blocks' outer corners swing within about 5.7 units of the origin, well clear of this
    // plane, so what touches it has escaped the room.
    const nlohmann::json resetPlane = {
        {"name", "ResetPlane"},
        {"position", {0, -12, 0}},
        {"components",
         {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {80, 1, 50}}},
          {{"type", "ResetPlane"}, {"level", {{"object", "LevelManager"}}}}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.turns) + " from x = " + std::to_string(c.feetX));
        LoadLevel({CharacterEntry("Player", {c.feetX, -3, 0})}, room, {resetPlane});
        Settle();
        // A Ref can be tested for a destroyed object after the frames have run, which a plain
        // reference could not.
        engine::Ref<MyPlayerCharacter> player(&Character("Player"));
        ASSERT_TRUE(player->IsGrounded());
        int turn = 0;
        for (const char* step = c.turns; *step; ++step, ++turn) {
            SCOPED_TRACE("after turn " + std::to_string(turn + 1));
            Manager().SetInputValue(*step == 'L' ? ButtonInput::RotateLeft
                                                 : ButtonInput::RotateRight);
            ASSERT_TRUE(Manager().GeometryIsRotating());
            RunUntilTurned();
            // Without a different command here, the second turn of "LL" would equal the stored
            // value and never be dispatched.
            Manager().SetInputValue(ButtonInput::Stop);
            engine.RunFrames(90);
            ASSERT_TRUE(player) << "the level restarted";
            const glm::vec3 feet = Feet(*player);
            EXPECT_NEAR(feet.y, -3.0f, 0.03f) << "on the floor";
            EXPECT_NEAR(feet.z, 0.0f, 1e-4f) << "on the play plane";
            EXPECT_LE(std::abs(feet.x), 3.0f - 0.35f) << "inside the room";
            EXPECT_TRUE(player->IsGrounded());
            EXPECT_GT(player->GetTransform().Up().y, 0.99999f) << "upright";
        }
    }
}

TEST_F(GeometryRotationTest, ACrouchingFirstCharacterRidesInTheCrouchBubble) {
    LoadLevel({CharacterEntry("Player", {0, 0, 0})});
    Settle();
    MyPlayerCharacter& character = Character("Player");
    Manager().SetInputValue(ButtonInput::Crouch);
    engine.RunFrames(2);
    Manager().SetInputValue(ButtonInput::RotateLeft);
    engine::Transform* bubble = character.GetTransform().Parent();
    ASSERT_NE(bubble, nullptr);
    // The bubble depends on the pose when the turn begins, so the crouch has to come first.
    EXPECT_EQ(bubble->GetObject().Name(), "CrouchBubble");
    EXPECT_LT(glm::distance(bubble->Position(), Feet(character) + glm::vec3(0, 0.5f, 0)), 1e-4f)
        << "around the crouching capsule";
}

TEST_F(GeometryRotationTest, CommandsDuringTheTurnAreLoggedAndDroppedAndNotReplayed) {
    LoadLevel({CharacterEntry("Player", {0, 0, 0})});
    Settle();
    MyPlayerCharacter& character = Character("Player");
    Manager().SetInputValue(ButtonInput::RotateLeft);
    engine.RunFrames(10);

    engine.Log().Clear();
    Manager().SetInputValue(ButtonInput::WalkRight);
    EXPECT_EQ(DispatchLines(), std::vector<std::string>{std::string(kDispatchLine) + "WalkRight"});
    EXPECT_EQ(Manager().InputValue(), ButtonInput::WalkRight) << "the value is kept";
    EXPECT_EQ(character.GetLocomotion().CurrentMode(), toolkit::Locomotion::Mode::Idle);
    Manager().SetInputValue(ButtonInput::RotateRight);
    // One left turn from an unrotated start. Had the RotateRight above been queued, the geometry
    // would have ended back at zero.
    const glm::quat target = engine::EulerToQuat({0, 0, 90});

    RunUntilTurned();
    EXPECT_LT(DegreesBetween(Geometry().Rotation(), target), 1e-3f) << "no second turn";
    EXPECT_EQ(character.GetLocomotion().CurrentMode(), toolkit::Locomotion::Mode::Idle)
        << "nothing replayed";

    engine.Log().Clear();
    Manager().SetInputValue(ButtonInput::RotateRight);
    EXPECT_TRUE(DispatchLines().empty()) << "the same value again is no change";
    Manager().SetInputValue(ButtonInput::Stop);
    EXPECT_EQ(DispatchLines(), std::vector<std::string>{std::string(kDispatchLine) + "Stop"});
}

TEST_F(GeometryRotationTest, NoTurnWhileAnyCharacterIsInTheAir) {
    LoadLevel({CharacterEntry("Grounded", {-3, 0, 0}), CharacterEntry("Airborne", {3, 8, 0})});
    // Short enough that the character dropped from 8 units is still falling, while the other one
    // already stands.
    engine.RunFrames(20);
    ASSERT_TRUE(Character("Grounded").IsGrounded());
    ASSERT_FALSE(Character("Airborne").IsGrounded());
    Manager().SetInputValue(ButtonInput::RotateLeft);
    EXPECT_FALSE(Manager().GeometryIsRotating());
    engine.RunFrames(60);
    // The extra second of frames shows that a refused turn is not merely postponed.
    EXPECT_EQ(Geometry().Rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(Character("Grounded").GetTransform().Parent(), nullptr);
}

TEST_F(GeometryRotationTest, ALevelWithoutGeometryReportsTheTurnItCannotMake) {
    LoadLevel({CharacterEntry("Player", {0, 0, 0})});
    Settle();
    engine.World().DestroyNow(Find("Geometry"));
    engine.RunFrames(1);
    // The manager found it at start; a level that never had one is the same once it is gone.
    Manager().SetInputValue(ButtonInput::RotateLeft);
    EXPECT_FALSE(Manager().GeometryIsRotating());
    EXPECT_TRUE(engine.Log().Contains(
        "MovementManager on \"Movement\": the scene has no object named \"Geometry\" to turn"));
}

}  // namespace
