/*
 * Follows a press on a plain button from the pointer to its effects: the glow of its light, the
 * sound, and the command held by the movement manager. The manager remembers which button was
 * pressed last, and a button that lets go sends Stop if it is that one. The tests reach the
 * release in different ways: a pointer up, the view moving away, or the button being destroyed.
 * Most start from LoadTwoButtons, which gives two buttons with opposite commands.
 */
#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/commands/ButtonInput.h"
#include "game/commands/MovementFixture.h"
#include "game/commands/MovementManager.h"
#include "game/controls/ButtonObjectBase.h"

namespace {

using game::ButtonInput;
using game::ButtonObjectBase;

// The glow colours a button is authored with, and the factor of the pressed one (2^1.2).
const glm::vec4 kOff{43.0f / 255.0f, 160.0f / 255.0f, 200.0f / 255.0f, 0.0f};
const glm::vec4 kOn{204.0f / 255.0f, 111.0f / 255.0f, 45.0f / 255.0f, 0.0f};
constexpr float kPressedFactor = 2.2973967f;

class ButtonPressTest : public test::MovementFixture {
public:
    // Two plain buttons in front of the play plane, A walking left and B walking right.
    void LoadTwoButtons(nlohmann::json fieldsA = nlohmann::json::object()) {
        // Set after the caller's fields, so A walks left whatever was passed in. Both buttons have
        // the same rotation: their commands come from this field, not from where they point.
        fieldsA["inputValue"] = "WalkLeft";
        LoadLevel(
            {CharacterEntry("Player", {0, 0, 0})}, {},
            {SoundEntry(), ButtonEntry("A", "A", "ButtonObjectBase", {-4, 1.5f, -1}, {}, fieldsA),
             ButtonEntry("B", "B", "ButtonObjectBase", {4, 1.5f, -1}, {},
                         {{"inputValue", "WalkRight"}})});
        Settle();
    }

    ButtonObjectBase& Button(const std::string& path) {
        return *Find(path).GetComponent<ButtonObjectBase>();
    }
    glm::vec4 Glow(const std::string& path) {
        return Find(path + "/Light")
            .GetComponent<engine::MeshRenderer>()
            ->Material()
            .GetColor(engine::Material::kEmissionColor);
    }
    // The clip names in the order of the audio playback list, so a test can check both which
    // effect played and how many did.
    std::vector<std::string> Sounds() {
        std::vector<std::string> clips;
        for (const auto& playback : engine.Engine().GetSubsystem<engine::Audio>()->Playbacks())
            clips.push_back(playback.clip);
        return clips;
    }
};

// Alpha is compared as well and stays 0 when scaled. The pressed red channel is 0.8 * 2.297 =
// 1.838, so a glow clamped to 1 would fail.
void ExpectColor(const glm::vec4& actual, const glm::vec4& expected) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "channel " << i;
}

TEST_F(ButtonPressTest, APressGlowsSoundsAndSendsTheCommandAndTheReleaseSendsStop) {
    LoadTwoButtons();
    const engine::MeshRenderer& light = *Find("A/Light").GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(light.HasOwnMaterial()) << "the glow is the light's own material instance";
    EXPECT_TRUE(light.DrawnMaterial()->IsKeywordEnabled(engine::Material::kEmissionKeyword));
    ExpectColor(Glow("A"), kOff);
    // Copied before the press, to prove afterwards that the glow did not leak into the material
    // shared with other renderers.
    const glm::vec4 shared = light.SharedMaterial()->GetColor(engine::Material::kEmissionColor);

    Press("A");
    EXPECT_TRUE(Button("A").Pressed());
    ExpectColor(Glow("A"), kOn * kPressedFactor);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"audio/arrow_button"});
    EXPECT_EQ(Manager().LastPressedButton.Get(), &Find("A"));
    EXPECT_EQ(Manager().InputValue(), ButtonInput::WalkLeft);
    EXPECT_EQ(light.SharedMaterial()->GetColor(engine::Material::kEmissionColor), shared)
        << "other renderers of the material stay as they were";

    // Another finger on the held button changes nothing and plays nothing.
    Press("A", 2);
    EXPECT_EQ(Sounds().size(), 1u);
    EXPECT_EQ(DispatchLines().size(), 1u);
    Release("A", 2);
    // Finger 1 is still down here, so the button does not count its fingers. The later release of
    // finger 1 must then leave Stop and the idle glow in place.
    EXPECT_FALSE(Button("A").Pressed()) << "any pointer up releases it";
    Release("A", 1);

    EXPECT_EQ(Manager().InputValue(), ButtonInput::Stop);
    ExpectColor(Glow("A"), kOff);
    EXPECT_EQ(Sounds().size(), 1u) << "no sound on the way out";
}

TEST_F(ButtonPressTest, TheManagerKeepsTheCommandOfTheButtonPressedLast) {
    LoadTwoButtons();
    Press("A", 1);
    Press("B", 2);
    EXPECT_EQ(Manager().InputValue(), ButtonInput::WalkRight);
    // Cleared so that the empty list below speaks for A's release alone, not for the two presses.
    engine.Log().Clear();
    Release("A", 1);
    EXPECT_FALSE(Button("A").Pressed());
    EXPECT_TRUE(DispatchLines().empty()) << "A was not the last pressed";
    EXPECT_EQ(Manager().InputValue(), ButtonInput::WalkRight);
    // The character must still be heading right: letting go of A may not stop the walk that B
    // commands.
    EXPECT_EQ(Character("Player").GetLocomotion().TargetPoint().x, 100.0f);
    Release("B", 2);
    EXPECT_EQ(Manager().InputValue(), ButtonInput::Stop);
}

TEST_F(ButtonPressTest, APressOnlyCountsWhileTheButtonIsSeenInsideItsArea) {
    LoadTwoButtons();
    // A stands on the left half of the view.
    Button("A").rect = {0.5f, 0.0f, 0.5f, 1.0f};
    // The finger does land on A, but its area is the right half of the view, so the press must be
    // refused without a sound or a command.
    Press("A");
    EXPECT_FALSE(Button("A").Pressed());
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(Manager().InputValue(), ButtonInput::Stop);
    Release("A");

    // The area stays as it was. Just the clipping is switched off, which shows that this flag
    // decides whether the area matters.
    Button("A").cameraClipping = false;
    Press("A");
    EXPECT_TRUE(Button("A").Pressed()) << "without clipping it counts wherever it is";
    EXPECT_EQ(Manager().InputValue(), ButtonInput::WalkLeft);
}

TEST_F(ButtonPressTest, AHeldButtonThatLeavesTheViewLetsGo) {
    LoadTwoButtons();
    Press("A");
    ASSERT_TRUE(Button("A").Pressed());
    // The view slides right until A is past its left edge.
    Find("Main Camera").GetTransform().SetPosition({30, 2, -20});
    // No pointer event is submitted for this frame, so the button itself has to notice that it is
    // out of view.
    engine.RunFrames(1);
    EXPECT_FALSE(Button("A").Pressed());
    EXPECT_EQ(Manager().InputValue(), ButtonInput::Stop);
    ExpectColor(Glow("A"), kOff);
    engine.Log().Clear();
    Release("A");
    EXPECT_TRUE(DispatchLines().empty()) << "the release later changes nothing";
}

// A destroyed button can no longer receive the pointer up, so without this withdrawal the
// character would keep walking left.
TEST_F(ButtonPressTest, DestroyingAHeldButtonWithdrawsItsCommand) {
    LoadTwoButtons();
    Press("A");
    ASSERT_EQ(Manager().InputValue(), ButtonInput::WalkLeft);
    engine.World().Destroy(Find("A"));
    engine.RunFrames(1);
    EXPECT_EQ(Manager().InputValue(), ButtonInput::Stop);
}

TEST_F(ButtonPressTest, MissingReferencesAreReportedAtStartAndThePressStillGlows) {
    nlohmann::json noManager = ButtonEntry("Orphan", "Orphan", "ButtonObjectBase", {-4, 1.5f, -1},
                                           {}, {{"inputValue", "WalkLeft"}});
    // ButtonEntry puts the button component first, before the collider, so index 0 is the one to
    // edit.
    noManager["components"][0].erase("movement");
    nlohmann::json dark =
        ButtonEntry("Dark", "Dark", "ButtonObjectArrow", {4, 1.5f, -1}, {180, 90, 0});
    // The "Light" child stays but loses its renderer, so the link resolves to an object and the
    // error has to name the missing MeshRenderer instead.
    dark["children"][0]["components"] = nlohmann::json::array();
    LoadLevel({CharacterEntry("Player", {0, 0, 0})}, {}, {noManager, dark});
    EXPECT_TRUE(engine.Log().Contains("ButtonObjectBase on \"Orphan\": field movement is not set"));
    EXPECT_TRUE(
        engine.Log().Contains("ButtonObjectArrow on \"Dark\": field buttonLight names "
                              "\"Dark/Light\", which has no MeshRenderer"));
    Settle();

    Press("Orphan");
    EXPECT_TRUE(Button("Orphan").Pressed());
    ExpectColor(Glow("Orphan"), kOn * kPressedFactor);
    // With no link to a manager the press glows but sends nothing, so the manager keeps its
    // initial Stop.
    EXPECT_EQ(Manager().InputValue(), ButtonInput::Stop);
    Release("Orphan");

    Press("Dark");
    EXPECT_EQ(Manager().InputValue(), ButtonInput::WalkRight) << "a dark arrow still works";
    Release("Dark");
    EXPECT_EQ(Manager().InputValue(), ButtonInput::Stop);
}

}  // namespace
