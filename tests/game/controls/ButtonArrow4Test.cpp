// The four-way arrow: which arrow it lights for where its character stands, the command a press
// sends, the flip while held, and what it does without its character.

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/commands/ButtonInput.h"
#include "game/commands/MovementFixture.h"
#include "game/commands/MovementManager.h"
#include "game/controls/ButtonArrow4.h"

namespace {

using game::ButtonArrow4;
using game::ButtonInput;
using Direction = game::ButtonArrow4::ArrowDirection;

// PieceLook casts an arrow direction to int and uses it as the index here, so the names must stay
// in the order of the direction enumerators. A swapped pair would make the checks read the wrong
// piece.
const char* const kPieces[] = {"Down", "Left", "Up", "Right"};

// The level needs an object named "Movement", which LoadLevel supplies, and the arrow is named
// "Arrow4" because the helpers below look it up by that path.
class ButtonArrow4Test : public test::MovementFixture {
public:
    // The shipped four-way arrow at `at`, linked to the object `linked`.
    static nlohmann::json ArrowEntry(const glm::vec3& at, const std::string& linked,
                                     nlohmann::json fields = nlohmann::json::object()) {
        nlohmann::json button = {{"type", "ButtonArrow4"},
                                 {"movement", {{"object", "Movement"}}},
                                 {"player", {{"object", linked}}}};
        // A key in `fields` replaces the default of the same name, so passing {"player": null}
        // overwrites the link set above instead of being merged with it.
        button.update(fields);
        return {{"template", "templates/controls/arrow4"},
                {"name", "Arrow4"},
                {"position", {at.x, at.y, at.z}},
                {"components", {button}}};
    }

    ButtonArrow4& Arrow() { return *Find("Arrow4").GetComponent<ButtonArrow4>(); }
    // The asset path of the material a piece is drawn with.
    std::string PieceLook(Direction piece) {
        // The renderer sits on a "Pad" child of the piece. A piece that casts to 2, for instance,
        // is read from "Arrow4/Up/Pad".
        const engine::MeshRenderer* renderer =
            Find(std::string("Arrow4/") + kPieces[static_cast<int>(piece)] + "/Pad")
                .GetComponent<engine::MeshRenderer>();
        return renderer->DrawnMaterial()->AssetPath();
    }
    // Every piece but `lit` is off, and `lit` wears `look`.
    void ExpectLit(Direction lit, const std::string& look) {
        // All four pieces are checked, so an arrow that lights the new piece but forgets to turn
        // off the old one fails too.
        for (int index = 0; index < 4; ++index) {
            const auto piece = static_cast<Direction>(index);
            EXPECT_EQ(PieceLook(piece), piece == lit ? look : "materials/arrow4_off")
                << kPieces[index] << " piece";
        }
    }
};

// Walks one button through the positions in the table. In each case the idle look, the command
// sent and the pressed look must agree, and the release must bring back both Stop and the idle
// look.
TEST_F(ButtonArrow4Test, TheLitArrowPointsFromTheCharacterToTheButtonAndAPressSendsIt) {
    // The button stands at (2, 3); its column reaches from x = 1.5 to x = 2.5, ends included.
    struct Case {
        glm::vec2 character;
        Direction lit;
        ButtonInput command;
    };
    // The side is chosen by x first and by height second. At x = 1.49 the character is level with
    // the button, yet the arrow points right because 1.49 lies outside 1.5 to 2.5. Inside the
    // column, equal height counts as above, so (2, 3) gives Down.
    const Case cases[] = {
        {{2.0f, 1.0f}, Direction::Up, ButtonInput::WalkUp},         // below
        {{1.5f, 1.0f}, Direction::Up, ButtonInput::WalkUp},         // below, on the left edge
        {{2.5f, 1.0f}, Direction::Up, ButtonInput::WalkUp},         // below, on the right edge
        {{2.5f, 5.0f}, Direction::Down, ButtonInput::Crouch},       // above, on the edge
        {{2.0f, 3.0f}, Direction::Down, ButtonInput::Crouch},       // level with it
        {{1.49f, 3.0f}, Direction::Right, ButtonInput::WalkRight},  // just left of the column
        {{-6.0f, 0.0f}, Direction::Right, ButtonInput::WalkRight},  // far left
        {{2.51f, 1.0f}, Direction::Left, ButtonInput::WalkLeft},    // just right of it
    };
    // "Target" is a bare object without a controller, so gravity and collisions can't move it off
    // the exact edge values of the table.
    LoadLevel({}, {}, {{{"name", "Target"}}, ArrowEntry({2, 3, -1}, "Target")});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "character at " << c.character.x << ", " << c.character.y);
        Find("Target").GetTransform().SetPosition({c.character, 0.0f});
        // The arrow has to run a frame after the move before its direction and its materials can
        // be read.
        engine.RunFrames(1);
        EXPECT_EQ(Arrow().Direction(), c.lit);
        ExpectLit(c.lit, "materials/button_glow");

        Press("Arrow4");
        EXPECT_EQ(Manager().InputValue(), c.command);
        EXPECT_EQ(Manager().LastPressedButton.Get(), &Find("Arrow4"));
        ExpectLit(c.lit, "materials/button_glow_on");
        // The release also resets the button for the next case. Left held, it would hand over a
        // new command when the target moves, and the next press would not start from an idle
        // arrow.
        Release("Arrow4");
        EXPECT_EQ(Manager().InputValue(), ButtonInput::Stop);
        ExpectLit(c.lit, "materials/button_glow");
    }
    EXPECT_TRUE(engine.Log().ErrorLines().empty());
}

// Here a real character walks because of the held arrow itself, which closes the loop: the command
// moves the character, its position changes the arrow, and the arrow changes the command.
TEST_F(ButtonArrow4Test, HeldWhileTheCharacterReachesTheColumnItFlipsAndHandsOverTheNewCommand) {
    LoadLevel({CharacterEntry("Player", {-3, 0, 0})}, {},
              {SoundEntry(), ArrowEntry({1, 2.6f, -1}, "Player")});
    Settle();
    // The button at x = 1 has a column from 0.5 to 1.5. The character at -3 is left of it, so the
    // arrow must start as Right for the flip to mean anything.
    ASSERT_EQ(Arrow().Direction(), Direction::Right);
    // Cleared before the press so that the jump count and the list of dispatch lines below cover
    // just this press.
    engine.Log().Clear();

    Press("Arrow4");
    ASSERT_EQ(Manager().InputValue(), ButtonInput::WalkRight);
    ExpectLit(Direction::Right, "materials/button_glow_on");
    // At 4 units per second the column's edge at x = 0.5 is 3.5 units away.
    for (int frame = 0; frame < 70 && Arrow().Direction() == Direction::Right; ++frame)
        engine.RunFrames(1);
    // 3.5 units at 4 per second take 0.875 seconds, about 53 frames at 60 per second, so the limit
    // of 70 leaves room. If the loop runs out without a flip, this check fails.
    EXPECT_EQ(Arrow().Direction(), Direction::Up);
    EXPECT_GE(Feet(Character("Player")).x, 0.5f);
    EXPECT_EQ(Manager().InputValue(), ButtonInput::WalkUp) << "handed over at once";
    ExpectLit(Direction::Up, "materials/button_glow_on");
    // The loop stops on the frame of the flip, so the jump must already have been logged by then,
    // and just once.
    EXPECT_EQ(CountLines("Jump Player"), 1);
    EXPECT_EQ(Manager().LastPressedButton.Get(), &Find("Arrow4"));

    Release("Arrow4");
    EXPECT_EQ(Manager().InputValue(), ButtonInput::Stop);
    ExpectLit(Direction::Up, "materials/button_glow");
    // The exact list shows that holding the arrow adds no repeated dispatches: one line for the
    // press, one for the flip, one for the release.
    const std::vector<std::string> expected = {std::string(kDispatchLine) + "WalkRight",
                                               std::string(kDispatchLine) + "WalkUp",
                                               std::string(kDispatchLine) + "Stop"};
    EXPECT_EQ(DispatchLines(), expected);
}

// The arrow loses the object it measures against in the middle of a press. It must keep its last
// direction and go on working as a button, without logging errors.
TEST_F(ButtonArrow4Test, ItsCharacterDestroyedWhileHeldLeavesTheArrowAsItWas) {
    LoadLevel({CharacterEntry("Player", {-3, 0, 0}), CharacterEntry("Other", {6, 0, 0})}, {},
              {ArrowEntry({1, 2.6f, -1}, "Player")});
    Settle();
    Press("Arrow4");
    engine.RunFrames(5);
    engine.World().Destroy(Find("Player"));
    engine.RunFrames(30);
    EXPECT_EQ(Arrow().Direction(), Direction::Right);
    EXPECT_EQ(Manager().InputValue(), ButtonInput::WalkRight) << "the held command stands";
    // "Other" starts at x = 6. The 6 frames before the destruction carry it at most 0.4 units, to
    // 6.4, so passing 7 proves that it kept walking afterwards. All 36 frames allow about 2.4
    // units.
    EXPECT_GT(Feet(Character("Other")).x, 7.0f) << "the others walk on";
    Release("Arrow4");
    EXPECT_EQ(Manager().InputValue(), ButtonInput::Stop);
    Press("Arrow4");
    EXPECT_EQ(Manager().InputValue(), ButtonInput::WalkRight) << "it still sends what it shows";
    EXPECT_TRUE(engine.Log().ErrorLines().empty());
}

// Each case leaves out one thing the arrow needs. Loading must log exactly one error naming the
// component, the object and the field, and a press must still send a command.
TEST_F(ButtonArrow4Test, MissingPartsAreReportedOnceAndTheButtonStillWorks) {
    // A hand-built arrow with three pieces: the shipped one has all four.
    nlohmann::json threePieces = nlohmann::json::parse(R"({
        "name": "Arrow4", "position": [2, 3, -1],
        "components": [
            {"type": "ButtonArrow4", "movement": {"object": "Movement"},
             "player": {"object": "Target"}, "matOff": "materials/arrow4_off",
             "matOn": "materials/button_glow", "matPressed": "materials/button_glow_on",
             "arrowRenderers": [{"object": "Arrow4/Down"}, {"object": "Arrow4/Left"},
                                {"object": "Arrow4/Up"}]},
            {"type": "BoxCollider", "size": [1.6, 1.6, 0.4]}],
        "children": [
            {"name": "Down", "components": [{"type": "MeshRenderer"}]},
            {"name": "Left", "components": [{"type": "MeshRenderer"}]},
            {"name": "Up", "components": [{"type": "MeshRenderer"}]}]})");
    struct Case {
        nlohmann::json arrow;
        const char* error;
    };
    const Case cases[] = {
        {ArrowEntry({2, 3, -1}, "Target", nlohmann::json::parse(R"({"player": null})")),
         "field player is not set"},
        {threePieces, "field arrowRenderers has no renderer for the Right arrow"},
        {ArrowEntry({2, 3, -1}, "Target", nlohmann::json::parse(R"({"matPressed": null})")),
         "field matPressed is not set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // The target shares x = 2 and y = 3 with the button, which counts as level and so lights
        // Down. The case with a null player never reads it, but is expected to send the same
        // Crouch.
        LoadLevel({}, {}, {{{"name", "Target"}, {"position", {2, 3, 0}}}, c.arrow});
        const std::vector<std::string> errors = engine.Log().ErrorLines();
        // An assertion rather than an expectation, since errors[0] is read next and would be out
        // of range on an empty list.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("ButtonArrow4 on \"Arrow4\""), std::string::npos) << errors[0];
        // Clearing serves two checks: the one at the end of the loop sees just what the press
        // logs, and the next case starts its count of errors from zero.
        engine.Log().Clear();
        Press("Arrow4");
        EXPECT_EQ(Manager().InputValue(), ButtonInput::Crouch) << "the arrow points down";
        Release("Arrow4");
        EXPECT_TRUE(engine.Log().ErrorLines().empty());
    }
}

}  // namespace
