/*
 * Runs the control templates through the whole way from a tap to a command. For every row of a
 * table it builds a level with one character and one control, presses the control and checks the
 * manager's command and the button's glow, then releases it. The table pairs a template and a
 * rotation with the command expected, since arrows and dashes take their direction from how they
 * are turned.
 */
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "game/commands/ButtonInput.h"
#include "game/commands/MovementFixture.h"
#include "game/commands/MovementManager.h"
#include "game/controls/ButtonObjectBase.h"

namespace {

using game::ButtonInput;

class ControlTemplatesTest : public test::MovementFixture {};

// Each shipped control, placed as a level places it (only its movement manager, and the
// switch's character, named), takes a tap through the pointer path, glows and sends its command.
TEST_F(ControlTemplatesTest, EveryControlTemplateGlowsAndSendsItsCommandWhenTapped) {
    // One placement of a template. The rotation is in degrees, and the same template gives
    // different commands by it: the arrow turned (0, 90, 0) sends WalkLeft, turned (90, 90, 0)
    // WalkUp.
    struct Case {
        const char* templatePath;
        const char* component;
        glm::vec3 rotation;
        ButtonInput command;
    };
    const std::vector<Case> cases = {
        {"templates/controls/arrow", "ButtonObjectArrow", {0, 90, 0}, ButtonInput::WalkLeft},
        {"templates/controls/arrow", "ButtonObjectArrow", {90, 90, 0}, ButtonInput::WalkUp},
        {"templates/controls/dash", "ButtonObjectDash", {180, 90, 0}, ButtonInput::DashRight},
        {"templates/controls/dash", "ButtonObjectDash", {-90, 90, 0}, ButtonInput::DashDown},
        {"templates/controls/symbol", "ButtonObjectSymbol", {0, 0, 0}, ButtonInput::WalkToTarget},
        {"templates/controls/rotate_left", "ButtonObjectBase", {0, 0, 0}, ButtonInput::RotateLeft},
        {"templates/controls/rotate_right",
         "ButtonObjectBase",
         {0, 0, 0},
         ButtonInput::RotateRight},
        {"templates/controls/switch", "ButtonObjectSwitch", {0, 0, 0}, ButtonInput::Stop},
    };
    for (const Case& c : cases) {
        // Names the template and its x rotation in a failure message, which tells two rows with
        // the same template apart.
        SCOPED_TRACE(std::string(c.templatePath) + " turned " + std::to_string(c.rotation.x));
        nlohmann::json component = {{"type", c.component}, {"movement", {{"object", "Movement"}}}};
        if (std::string(c.component) == "ButtonObjectSwitch")
            component["player"] = {{"object", "Player"}};
        // The switch is a box standing on the floor in the play plane, so it is placed at y = 0.5
        // and z = 0; the other controls hang at y = 1.5, one unit in front.
        const bool isSwitch = std::string(c.component) == "ButtonObjectSwitch";
        nlohmann::json control = {
            {"template", c.templatePath},
            {"name", "Control"},
            {"position", {3, isSwitch ? 0.5f : 1.5f, isSwitch ? 0.0f : -1.0f}},
            {"rotation", {c.rotation.x, c.rotation.y, c.rotation.z}},
            {"components", {component}}};
        LoadLevel({CharacterEntry("Player", {-3, 0, 0})}, {}, {control});
        // The streamed message is evaluated only when the expectation fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(engine.Log().ErrorLines().empty()) << engine.Log().ErrorLines().front();
        Settle();
        // Pressed out of Stop, so that the switch's own Stop is no change either way.
        Manager().SetInputValue(ButtonInput::Crouch);
        Press("Control");
        // Asking for the base type finds the derived buttons as well, so one check serves all
        // rows.
        auto* button = Find("Control").GetComponent<game::ButtonObjectBase>();
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->Pressed());
        EXPECT_EQ(Manager().InputValue(), c.command);
        ASSERT_NE(button->GlowMaterial(), nullptr);
        // Emission above 1 is brighter than a plain full colour, which tells a lit button from an
        // unlit one.
        EXPECT_GT(button->GlowMaterial()->GetColor(engine::Material::kEmissionColor).x, 1.0f)
            << "glowing";
        Release("Control");
    }
}

}  // namespace
