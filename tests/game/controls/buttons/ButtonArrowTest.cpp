/*
 * Checks how arrow and dash buttons turn their orientation into a command and when that command
 * reaches the movement manager. The mapping from angle to command is tested first on bare
 * components, then through rotated buttons in a loaded level. The remaining tests follow a command
 * onward: a dash is measured frame by frame, and a turning arrow is watched while held, released
 * or fixed. Tests that move or turn things settle the level first, then run at least one frame
 * before reading the result.
 */
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/commands/ButtonInput.h"
#include "game/commands/MovementFixture.h"
#include "game/commands/MovementManager.h"
#include "game/controls/ButtonObjectArrow.h"
#include "game/controls/ButtonObjectDash.h"
#include "game/player/MyPlayerCharacter.h"

namespace {

using game::ButtonInput;
using game::ButtonObjectArrow;

class ButtonArrowTest : public test::MovementFixture {
public:
    // Also called on objects that carry a ButtonObjectDash, so a lookup by the arrow type has to
    // find the dash as well.
    ButtonObjectArrow& Arrow(const std::string& path) {
        return *Find(path).GetComponent<ButtonObjectArrow>();
    }
};

TEST_F(ButtonArrowTest, TheSignedAngleMapsToAWalkOrADashWithTheLowerBoundInside) {
    struct Case {
        float angle;
        ButtonInput walk;
        ButtonInput dash;
    };
    // Four quarters of 90 degrees, centred on the axes. The lower bound belongs to the quarter:
    // 44.999 is still right, 45 is up, and -135 is down while -135.001 is left. The left quarter
    // wraps around, which is why both 180 and -180 are listed.
    const std::vector<Case> cases = {
        {0.0f, ButtonInput::WalkRight, ButtonInput::DashRight},
        {-45.0f, ButtonInput::WalkRight, ButtonInput::DashRight},
        {44.999f, ButtonInput::WalkRight, ButtonInput::DashRight},
        {45.0f, ButtonInput::WalkUp, ButtonInput::DashUp},
        {90.0f, ButtonInput::WalkUp, ButtonInput::DashUp},
        {134.999f, ButtonInput::WalkUp, ButtonInput::DashUp},
        {135.0f, ButtonInput::WalkLeft, ButtonInput::DashLeft},
        {180.0f, ButtonInput::WalkLeft, ButtonInput::DashLeft},
        {-180.0f, ButtonInput::WalkLeft, ButtonInput::DashLeft},
        {-135.001f, ButtonInput::WalkLeft, ButtonInput::DashLeft},
        {-135.0f, ButtonInput::Crouch, ButtonInput::DashDown},
        {-90.0f, ButtonInput::Crouch, ButtonInput::DashDown},
        {-45.001f, ButtonInput::Crouch, ButtonInput::DashDown},
    };
    // One bare object without a level is enough, because the mapping is called directly and needs
    // no manager or light.
    engine::Object& object = engine.CreateObject("Buttons");
    const auto& arrow = object.AddComponent<ButtonObjectArrow>();
    const auto& dash = object.AddComponent<game::ButtonObjectDash>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(arrow.ButtonInputForSignedAngle(c.angle), c.walk);
        EXPECT_EQ(dash.ButtonInputForSignedAngle(c.angle), c.dash);
    }
}

TEST_F(ButtonArrowTest, TheTipOfAnArrowPicksItsCommandWhateverWayItsRightAxisPoints) {
    struct Case {
        const char* name;
        glm::vec3 rotation;
        ButtonInput walk;
        ButtonInput dash;
    };
    // Authored as levels do, (b, 90, 0), and with the right axis turned the other way.
    const std::vector<Case> cases = {
        {"tip left", {0, 90, 0}, ButtonInput::WalkLeft, ButtonInput::DashLeft},
        {"tip up", {90, 90, 0}, ButtonInput::WalkUp, ButtonInput::DashUp},
        {"tip right", {180, 90, 0}, ButtonInput::WalkRight, ButtonInput::DashRight},
        {"tip down", {-90, 90, 0}, ButtonInput::Crouch, ButtonInput::DashDown},
        {"tip right, right axis reversed",
         {0, -90, 0},
         ButtonInput::WalkRight,
         ButtonInput::DashRight},
        {"tip left, right axis reversed",
         {180, -90, 0},
         ButtonInput::WalkLeft,
         ButtonInput::DashLeft},
    };
    std::vector<nlohmann::json> buttons;
    // Six columns 3 units apart, from x = -7.5 to 7.5, with walks at y = 1.5 and dashes at y =
    // 3.5. The 0.8-wide colliders don't overlap, so a press lands on one button.
    for (size_t i = 0; i < cases.size(); ++i) {
        float x = -7.5f + 3.0f * static_cast<float>(i);
        buttons.push_back(ButtonEntry("Walk" + std::to_string(i), "Walk" + std::to_string(i),
                                      "ButtonObjectArrow", {x, 1.5f, -1}, cases[i].rotation));
        buttons.push_back(ButtonEntry("Dash" + std::to_string(i), "Dash" + std::to_string(i),
                                      "ButtonObjectDash", {x, 3.5f, -1}, cases[i].rotation));
    }
    LoadLevel({CharacterEntry("Player", {0, 0, 0})}, {}, buttons);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // No button has been pressed yet: the values come from the rotations alone, within the
        // single frame that LoadLevel runs.
        EXPECT_EQ(Arrow("Walk" + std::to_string(i)).InputValue(), cases[i].walk);
        EXPECT_EQ(Arrow("Dash" + std::to_string(i)).InputValue(), cases[i].dash);
    }
    // Turned the other way about y, the tip of (0, -90, 0) points along +x.
    EXPECT_GT(-Find("Walk4").GetTransform().Forward().x, 0.99f);

    // Index 1 is the "tip up" case, so the value read above must be the one that the press hands
    // to the manager.
    Press("Walk1");
    EXPECT_EQ(Manager().InputValue(), ButtonInput::WalkUp) << "the press sends it";
}

// Guards the timing of a dash: no frame is lost between the tap and the first step, and the
// distance covered doesn't depend on a late start.
TEST_F(ButtonArrowTest, ATappedDashTakesOneStepInTheFrameOfTheTapAndOneInEachFrameAfter) {
    LoadLevel({CharacterEntry("Player", {-6, 0, 0})}, {},
              {ButtonEntry("Dash", "Dash", "ButtonObjectDash", {0, 5, -1}, {180, 90, 0})});
    Settle();
    game::MyPlayerCharacter& player = Character("Player");
    // The engine's frames last 1/60 second, so at 100 units per second a step is about 1.667
    // units.
    const float step = game::MyPlayerCharacter::dashVelocity / 60.0f;
    // Read before the press, because Press itself runs the frame in which the first step is taken.
    float x = Feet(player).x;
    ASSERT_NEAR(x, -6.0f, 1e-3f);

    Press("Dash");
    ASSERT_TRUE(player.dashing);
    std::vector<float> steps = {Feet(player).x - x};
    x = Feet(player).x;
    // The cap of 30 keeps a dash that never ends from hanging the test; the size check below then
    // fails.
    while (player.dashing && steps.size() < 30) {
        engine.RunFrames(1);
        steps.push_back(Feet(player).x - x);
        x = Feet(player).x;
    }
    // Twenty units at 100 per second: twelve frames of one step each; the next frame finds the
    // length covered and ends the dash.
    std::vector<float> expected(12, step);
    // The frame that ends the dash is still recorded, since the loop tests the flag before running
    // it. That makes 13 entries: twelve steps and a zero.
    expected.push_back(0.0f);
    // Must stop the test on a mismatch, as the loop below indexes both lists by the size of one.
    ASSERT_EQ(steps.size(), expected.size());
    for (size_t frame = 0; frame < steps.size(); ++frame)
        EXPECT_NEAR(steps[frame], expected[frame], 1e-3f) << "frame " << frame;
}

TEST_F(ButtonArrowTest, AHeldArrowThatTurnsReCommandsAtOnceUnlessItsDirectionIsFixed) {
    LoadLevel({CharacterEntry("Player", {0, 0, 0})}, {},
              {ButtonEntry("Live", "Live", "ButtonObjectArrow", {-4, 1.5f, -1}, {0, 90, 0}),
               ButtonEntry("Fixed", "Fixed", "ButtonObjectArrow", {4, 1.5f, -1}, {0, 90, 0},
                           {{"fixedDirection", true}})});
    Settle();
    Press("Live", 1);
    ASSERT_EQ(Manager().InputValue(), ButtonInput::WalkLeft);
    // Turns the tip from left to right while pointer 1 is still down, with no new pointer event.
    Find("Live").GetTransform().SetLocalEulerAngles({180, 90, 0});
    engine.RunFrames(1);
    EXPECT_EQ(Arrow("Live").InputValue(), ButtonInput::WalkRight);
    EXPECT_EQ(Manager().InputValue(), ButtonInput::WalkRight) << "held: sent at once";
    EXPECT_EQ(Manager().LastPressedButton.Get(), &Find("Live"));
    // The target at x = 100 shows that the new command reached the character too, not just the
    // manager.
    EXPECT_FLOAT_EQ(Character("Player").GetLocomotion().TargetPoint().x, 100.0f);
    Release("Live", 1);
    EXPECT_EQ(Manager().InputValue(), ButtonInput::Stop);

    // Released, a turn only changes what the next press sends.
    Find("Live").GetTransform().SetLocalEulerAngles({90, 90, 0});
    engine.RunFrames(1);
    EXPECT_EQ(Arrow("Live").InputValue(), ButtonInput::WalkUp);
    EXPECT_EQ(Manager().InputValue(), ButtonInput::Stop);

    // The fixed arrow is pressed first and turned afterwards, the same sequence that made the live
    // one send a new command.
    Press("Fixed", 2);
    Find("Fixed").GetTransform().SetLocalEulerAngles({180, 90, 0});
    engine.RunFrames(1);
    EXPECT_EQ(Arrow("Fixed").InputValue(), ButtonInput::WalkLeft) << "kept from start";
    EXPECT_EQ(Manager().InputValue(), ButtonInput::WalkLeft);
}

TEST_F(ButtonArrowTest, AnArrowUnderTheGeometryFollowsAQuarterTurn) {
    LoadLevel({CharacterEntry("Player", {0, 0, 0})},
              {ButtonEntry("Left", "Geometry/Left", "ButtonObjectArrow", {-2, 2, -1}, {0, 90, 0}),
               ButtonEntry("Fixed", "Geometry/Fixed", "ButtonObjectArrow", {2, 2, -1}, {0, 90, 0},
                           {{"fixedDirection", true}})});
    Settle();
    ASSERT_EQ(Arrow("Geometry/Left").InputValue(), ButtonInput::WalkLeft);
    // The turn is commanded directly, without a button, so neither arrow is held while it turns.
    Manager().SetInputValue(ButtonInput::RotateLeft);
    engine.RunFrames(70);
    // The arrows may be read just after the turn has finished; halfway through, the angle could
    // still fall in the old quarter.
    ASSERT_FALSE(Manager().GeometryIsRotating());
    // A counter-clockwise quarter turn takes a tip pointing left to one pointing down.
    EXPECT_EQ(Arrow("Geometry/Left").InputValue(), ButtonInput::Crouch);
    EXPECT_EQ(Arrow("Geometry/Fixed").InputValue(), ButtonInput::WalkLeft);
}

}  // namespace
