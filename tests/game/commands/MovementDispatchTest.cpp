/*
 * Checks what a command sent to the movement manager does to the characters in the level: walking,
 * jumping, crouching, dashing and the start of a turn. The main test runs a table of commands
 * against rosters of one and two characters, reloading the level for each combination; the others
 * cover cases that depend on a character's state. A command is dispatched inside SetInputValue, so
 * poses and flags can be read at once, while distances need frames to build up. The engine log
 * shows how often something was dispatched or done.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Transform.h"
#include "game/commands/ButtonInput.h"
#include "game/commands/MovementFixture.h"
#include "game/commands/MovementManager.h"
#include "game/player/MyPlayerCharacter.h"
#include "toolkit/animation/CharacterAnimator.h"
#include "toolkit/animation/CharacterState.h"
#include "toolkit/character/Locomotion.h"

namespace {

using game::ButtonInput;
using game::MyPlayerCharacter;
using Mode = toolkit::Locomotion::Mode;

// The helpers are public because the checks in CommandCase receive the test as a
// MovementDispatchTest&, and the class that TEST_F derives could not reach protected members
// through such a reference.
class MovementDispatchTest : public test::MovementFixture {
public:
    std::shared_ptr<toolkit::CharacterState> CrouchState() {
        return engine.Engine().Assets().Load<toolkit::CharacterState>("data/states/crouch");
    }

    // The capsule of the controller and of the character's own collider, as (height, centre y).
    static void ExpectCapsule(MyPlayerCharacter& character, float height, float centerY) {
        // Controller and collider must change together, or movement and contacts would disagree
        // about the character's size. The centre is half the height (1.8 and 0.9 standing, 1.0 and
        // 0.5 crouching), which keeps the capsule's bottom at the feet.
        const engine::CharacterController& controller = *character.characterController;
        EXPECT_FLOAT_EQ(controller.height, height);
        EXPECT_EQ(controller.center, glm::vec3(0.0f, centerY, 0.0f));
        const auto* body = character.GetObject().GetComponentInChildren<engine::CapsuleCollider>();
        // A failed ASSERT leaves this helper but not the calling test: the null collider is not
        // read, yet the test goes on.
        ASSERT_NE(body, nullptr);
        EXPECT_FLOAT_EQ(body->height, height);
        EXPECT_EQ(body->center, glm::vec3(0.0f, centerY, 0.0f));
    }

    bool IsCrouching(MyPlayerCharacter& character) {
        // Compares the state objects by identity, so it relies on the asset database returning the
        // same instance for repeated loads of one path.
        return character.Animator()->GetState(0) == CrouchState();
    }

    std::string Line(ButtonInput value) { return kDispatchLine + game::ButtonInputName(value); }
};

TEST_F(MovementDispatchTest, OnlyAChangeOfTheCommandIsDispatched) {
    LoadLevel({CharacterEntry("Player", {0, 0, 0})});
    Settle();
    game::MovementManager& manager = Manager();

    manager.SetInputValue(ButtonInput::WalkLeft);
    manager.SetInputValue(ButtonInput::WalkLeft);
    EXPECT_EQ(DispatchLines(), std::vector<std::string>{Line(ButtonInput::WalkLeft)});

    // A command is compared with the last value and not with earlier ones, so after Stop the same
    // WalkLeft counts as a change again.
    manager.SetInputValue(ButtonInput::Stop);
    manager.SetInputValue(ButtonInput::WalkLeft);
    EXPECT_EQ(DispatchLines(),
              (std::vector<std::string>{Line(ButtonInput::WalkLeft), Line(ButtonInput::Stop),
                                        Line(ButtonInput::WalkLeft)}));
    EXPECT_EQ(manager.InputValue(), ButtonInput::WalkLeft);
}

// What one command does to every character of the roster: `before` runs on the settled level
// before the command, `check` on each character after `frames` more frames, given where its feet
// were when the command came.
struct CommandCase {
    ButtonInput command;
    int frames;
    // May be empty, in which case the runner also skips the ten frames that would follow it.
    std::function<void(game::MovementManager&)> before;
    std::function<void(MovementDispatchTest&, MyPlayerCharacter&, const glm::vec3& start)> check;
};

TEST_F(MovementDispatchTest, EveryCommandMovesEveryCharacterOfTheRoster) {
    // Used where a case expects the character to be idle or to stay in place. A character that was
    // already standing still would pass those checks even if the command did nothing.
    auto walkFirst = [](game::MovementManager& manager) {
        manager.SetInputValue(ButtonInput::WalkRight);
    };
    const std::vector<CommandCase> cases = {
        {ButtonInput::Stop, 10, walkFirst,
         [](auto&, MyPlayerCharacter& character, const glm::vec3& start) {
             EXPECT_EQ(character.GetLocomotion().CurrentMode(), Mode::Idle);
             // The start is taken after the ten frames of walking, so this allows almost no
             // sliding once Stop arrives.
             EXPECT_NEAR(Feet(character).x, start.x, 0.01f) << "stopped where it stood";
         }},
        {ButtonInput::WalkLeft, 20, nullptr,
         [](auto&, MyPlayerCharacter& character, const glm::vec3& start) {
             EXPECT_EQ(character.GetLocomotion().CurrentMode(), Mode::Target);
             // Walking is steering towards a point far off to the side, which is why the mode is
             // Target and not Idle.
             EXPECT_FLOAT_EQ(character.GetLocomotion().TargetPoint().x, -100.0f);
             EXPECT_LT(Feet(character).x, start.x - 0.5f);
         }},
        {ButtonInput::WalkRight, 20, nullptr,
         [](auto&, MyPlayerCharacter& character, const glm::vec3& start) {
             EXPECT_EQ(character.GetLocomotion().CurrentMode(), Mode::Target);
             EXPECT_FLOAT_EQ(character.GetLocomotion().TargetPoint().x, 100.0f);
             EXPECT_GT(Feet(character).x, start.x + 0.5f);
         }},
        {ButtonInput::WalkUp, 10, nullptr,
         [](auto&, MyPlayerCharacter& character, const glm::vec3& start) {
             EXPECT_GT(Feet(character).y, start.y + 0.3f) << "jumped";
         }},
        {ButtonInput::Crouch, 2, walkFirst,
         [](MovementDispatchTest& test, MyPlayerCharacter& character, const glm::vec3&) {
             EXPECT_TRUE(test.IsCrouching(character));
             ExpectCapsule(character, 1.0f, 0.5f);
             EXPECT_EQ(character.GetLocomotion().CurrentMode(), Mode::Idle);
         }},
        {ButtonInput::DashLeft, 5, nullptr,
         [](auto&, MyPlayerCharacter& character, const glm::vec3& start) {
             // More than one unit per frame, where the walking cases ask for just half a unit in
             // twenty frames; a command that merely walked would fail.
             EXPECT_LT(Feet(character).x, start.x - 5.0f);
         }},
        {ButtonInput::DashRight, 5, nullptr,
         [](auto&, MyPlayerCharacter& character, const glm::vec3& start) {
             EXPECT_GT(Feet(character).x, start.x + 5.0f);
         }},
        {ButtonInput::DashUp, 5, nullptr,
         [](auto&, MyPlayerCharacter& character, const glm::vec3& start) {
             EXPECT_GT(Feet(character).y, start.y + 5.0f);
         }},
        {ButtonInput::DashDown, 2, nullptr,
         [](MovementDispatchTest& test, MyPlayerCharacter& character, const glm::vec3&) {
             EXPECT_TRUE(test.IsCrouching(character)) << "on the ground it crouches";
             EXPECT_FALSE(character.dashing);
         }},
        {ButtonInput::WalkToTarget, 10, walkFirst,
         [](auto&, MyPlayerCharacter& character, const glm::vec3& start) {
             // The level has no marker to walk to, so the command must end the walk already under
             // way and leave nothing in its place.
             EXPECT_EQ(character.GetLocomotion().CurrentMode(), Mode::Idle) << "no marker";
             EXPECT_NEAR(Feet(character).x, start.x, 0.01f);
         }},
        {ButtonInput::RotateLeft, 2, walkFirst,
         [](MovementDispatchTest& test, MyPlayerCharacter& character, const glm::vec3&) {
             EXPECT_TRUE(test.Manager().GeometryIsRotating());
             // Holds for the whole roster: the turn stops both the character it carries and the
             // one left standing.
             EXPECT_EQ(character.GetLocomotion().CurrentMode(), Mode::Idle);
         }},
        {ButtonInput::RotateRight, 2, walkFirst,
         [](MovementDispatchTest& test, MyPlayerCharacter& character, const glm::vec3&) {
             EXPECT_TRUE(test.Manager().GeometryIsRotating());
             EXPECT_EQ(character.GetLocomotion().CurrentMode(), Mode::Idle);
         }},
    };

    const std::vector<std::vector<std::string>> rosters = {{"Player"}, {"Left", "Right"}};
    for (const std::vector<std::string>& roster : rosters) {
        for (const CommandCase& c : cases) {
            SCOPED_TRACE(game::ButtonInputName(c.command) + " with " +
                         std::to_string(roster.size()) + " character(s)");
            std::vector<nlohmann::json> entries;
            // A single character stands at x = -3 and a pair at -3 and 3. Both of a pair get the
            // same command, so dashing sideways does not drive them into each other.
            for (size_t i = 0; i < roster.size(); ++i)
                entries.push_back(CharacterEntry(roster[i], {-3.0f + 6.0f * i, 0, 0}));
            LoadLevel(entries);
            Settle();
            if (c.before) {
                c.before(Manager());
                engine.RunFrames(10);
            }
            // Found by path now: a turn carries the first one away from the top level.
            std::vector<MyPlayerCharacter*> characters;
            std::vector<glm::vec3> starts;
            for (const std::string& name : roster) {
                characters.push_back(&Character(name));
                ASSERT_TRUE(characters.back()->IsGrounded());
                ASSERT_EQ(characters.back()->movement.Get(), &Manager()) << "handed at start";
                starts.push_back(Feet(*characters.back()));
            }
            // Drops the line written by the preparatory walk. Exactly one line is then expected
            // for either roster, because a command is dispatched once and not once per character.
            engine.Log().Clear();
            Manager().SetInputValue(c.command);
            engine.RunFrames(c.frames);
            EXPECT_EQ(DispatchLines(), std::vector<std::string>{Line(c.command)});
            for (size_t i = 0; i < roster.size(); ++i) {
                SCOPED_TRACE(roster[i]);
                c.check(*this, *characters[i], starts[i]);
            }
            if (c.command == ButtonInput::WalkUp) {
                // Unlike the dispatch line, this one is written per character, so a pair must log
                // it twice.
                EXPECT_EQ(CountLines("Jump Player"), static_cast<int>(roster.size()));
            }
        }
    }
}

TEST_F(MovementDispatchTest, WalkUpNeverJumpsUnderABoxAndStandsACrouchingCharacterUp) {
    {
        SCOPED_TRACE("a box resting on the head");
        nlohmann::json box = BoxEntry("Box", {0, 2.25f, 0});
        // Index 1 depends on the order in which BoxEntry lists its components. A kinematic box is
        // not moved by gravity or contacts, so it stays over the head for the whole test.
        box["components"][1]["isKinematic"] = true;
        LoadLevel({CharacterEntry("Player", {0, 0, 0})}, {}, {box});
        Settle();
        MyPlayerCharacter& character = Character("Player");
        ASSERT_TRUE(character.IsGrounded());
        // Without this the missing jump below would prove nothing about the box.
        ASSERT_TRUE(character.BoxIsOnTheHead());
        const float feet = Feet(character).y;
        engine.Log().Clear();
        Manager().SetInputValue(ButtonInput::WalkUp);
        engine.RunFrames(15);
        EXPECT_EQ(CountLines("Jump Player"), 0);
        EXPECT_NEAR(Feet(character).y, feet, 0.01f);
    }
    {
        SCOPED_TRACE("a crouching character");
        LoadLevel({CharacterEntry("Player", {0, 0, 0})});
        Settle();
        MyPlayerCharacter& character = Character("Player");
        Manager().SetInputValue(ButtonInput::Crouch);
        engine.RunFrames(5);
        ASSERT_TRUE(IsCrouching(character));
        const float feet = Feet(character).y;
        engine.Log().Clear();
        // The command is used up by standing. The frames that follow would reveal a jump that was
        // only delayed, and the value still held is not dispatched again.
        Manager().SetInputValue(ButtonInput::WalkUp);
        engine.RunFrames(15);
        EXPECT_EQ(CountLines("Stand Up Player"), 1);
        EXPECT_EQ(CountLines("Jump Player"), 0);
        EXPECT_FALSE(IsCrouching(character));
        ExpectCapsule(character, 1.8f, 0.9f);
        EXPECT_NEAR(Feet(character).y, feet, 0.01f) << "standing up is not a jump";
    }
}

TEST_F(MovementDispatchTest, DashUpStandsACrouchingCharacterUpAndDashesInTheSameDispatch) {
    LoadLevel({CharacterEntry("Player", {0, 0, 0})});
    Settle();
    MyPlayerCharacter& character = Character("Player");
    Manager().SetInputValue(ButtonInput::Crouch);
    engine.RunFrames(5);
    ASSERT_TRUE(IsCrouching(character));

    Manager().SetInputValue(ButtonInput::DashUp);
    // No frame has run since the command, so standing up, restoring both capsules and starting the
    // dash must all happen within the one call, without a second command.
    EXPECT_FALSE(IsCrouching(character));
    ExpectCapsule(character, 1.8f, 0.9f);
    EXPECT_TRUE(character.dashing);
    EXPECT_EQ(CountLines("Stand Up Player"), 0) << "only WalkUp writes that line";
    engine.RunFrames(3);
    EXPECT_GT(Feet(character).y, 3.0f);
}

TEST_F(MovementDispatchTest, DashDownCrouchesTheGroundedAndDashesTheAirborneInOneDispatch) {
    LoadLevel({CharacterEntry("Grounded", {-3, 0, 0}), CharacterEntry("Airborne", {3, 8, 0})});
    engine.RunFrames(20);
    MyPlayerCharacter& grounded = Character("Grounded");
    MyPlayerCharacter& airborne = Character("Airborne");
    ASSERT_TRUE(grounded.IsGrounded());
    ASSERT_FALSE(airborne.IsGrounded());
    // Read after the twenty frames of falling, so the drop measured below is the dash alone and
    // not the earlier fall.
    const glm::vec3 airborneStart = Feet(airborne);

    // The choice between crouching and dashing is made for each character by whether it is
    // grounded, so one command has two outcomes here.
    Manager().SetInputValue(ButtonInput::DashDown);
    EXPECT_TRUE(IsCrouching(grounded));
    ExpectCapsule(grounded, 1.0f, 0.5f);
    EXPECT_FALSE(grounded.dashing);
    EXPECT_FALSE(IsCrouching(airborne));
    ExpectCapsule(airborne, 1.8f, 0.9f);
    EXPECT_TRUE(airborne.dashing);
    engine.RunFrames(2);
    EXPECT_LT(Feet(airborne).y, airborneStart.y - 2.5f) << "dashes, faster than a fall";
    // A dash down is purely vertical and must not drift sideways.
    EXPECT_NEAR(Feet(airborne).x, airborneStart.x, 1e-3f);
}

}  // namespace
