// The walk light box: held, it lights its label and sounds once; any pointer up, or the pointer
// sliding off it, lets go.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/input/PointerAction.h"
#include "engine/render/Material.h"
#include "engine/render/ScreenLabel.h"
#include "engine/scene/Object.h"
#include "game/commands/MovementFixture.h"
#include "game/controls/WalkLightBox.h"

namespace {

// The box is tested through what it leaves behind: its pressed state, its log lines, the label's
// material and the number of playbacks.
class WalkLightBoxTest : public test::MovementFixture {
public:
    void LoadBox() {
        LoadLevel({}, {},
                  {SoundEntry(),
                   {{"name", "UI"},
                    {"children",
                     {{{"name", "WalkText"},
                       {"components", {{{"type", "ScreenLabel"}, {"text", "WALK"}}}}}}}},
                   {{"template", "templates/controls/walk_light_box"},
                    {"name", "Walk"},
                    {"position", {0, 1, 0}},
                    {"components",
                     {{{"type", "WalkLightBox"}, {"walkText", {{"object", "UI/WalkText"}}}}}}}});
        // Drops whatever loading logged, so the exact line counts in the tests start from zero.
        engine.Log().Clear();
    }
    game::WalkLightBox& Box() { return *Find("Walk").GetComponent<game::WalkLightBox>(); }
    std::string LabelLook() {
        return Find("UI/WalkText").GetComponent<engine::ScreenLabel>()->FontMaterial()->AssetPath();
    }
    size_t Sounds() { return engine.Engine().GetSubsystem<engine::Audio>()->Playbacks().size(); }
};

// Two pointers go down on the same box. Both downs are logged, but the second finds the box
// already pressed, so the state line and the sound come once.
TEST_F(WalkLightBoxTest, PressedTwiceItChangesStateLogsAndSoundsOnce) {
    LoadBox();
    EXPECT_EQ(LabelLook(), "materials/text_disabled");
    Press("Walk", 1);
    Press("Walk", 2);
    EXPECT_TRUE(Box().Pressed());
    EXPECT_EQ(CountLines("Walk Light Box : OnPointerDown"), 2);
    EXPECT_EQ(CountLines("Walk Light Box : False"), 1) << "the state before the change";
    EXPECT_EQ(Sounds(), 1u);
    EXPECT_EQ(LabelLook(), "materials/text_pressed");

    Release("Walk", 2);
    EXPECT_FALSE(Box().Pressed()) << "any pointer up lets go";
    EXPECT_EQ(CountLines("Walk Light Box : True"), 1);
    EXPECT_EQ(LabelLook(), "materials/text_disabled");
    // Pointer 1 goes up on a box that pointer 2 has already released, so no second "True" line may
    // appear.
    Release("Walk", 1);
    EXPECT_EQ(CountLines("Walk Light Box : True"), 1);
    EXPECT_EQ(Sounds(), 1u);
}

TEST_F(WalkLightBoxTest, SlidingThePointerOffReleasesItWithoutAPointerUp) {
    LoadBox();
    Press("Walk");
    ASSERT_TRUE(Box().Pressed());
    // The same pointer id moves 400 pixels to the right while still down. No Up is ever submitted,
    // so the release can come just from the pointer leaving the box.
    Input().Submit(
        {engine::PointerAction::Kind::Move, 1, ScreenPointOf("Walk") + glm::vec2(400, 0)});
    engine.RunFrames(1);
    EXPECT_FALSE(Box().Pressed());
    EXPECT_EQ(CountLines("Walk Light Box : True"), 1);
    EXPECT_EQ(LabelLook(), "materials/text_disabled");
}

}  // namespace
