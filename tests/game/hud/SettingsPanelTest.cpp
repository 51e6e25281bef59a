/*
 * Opens the settings card of a paused level, clicks its buttons by path and compares the text on
 * the card with the state behind it: the audio buses, the game settings and the saved globals. The
 * fixture's constructor loads the level, pauses it and taps through to the card, so a test body
 * starts with the card open. The steps of the test build on each other, since each tap starts from
 * the value the last one left.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/input/ScreenButtonInput.h"
#include "engine/render/ScreenButton.h"
#include "engine/render/ScreenLabel.h"
#include "engine/scene/Object.h"
#include "game/flow/FlowFixture.h"
#include "game/hud/LevelHud.h"
#include "game/hud/SettingsPanel.h"
#include "game/services/GameSettings.h"
#include "support/TempAssets.h"

namespace {

class SettingsPanelTest : public ::testing::Test {
protected:
    SettingsPanelTest() : engine(data.Dir()) {
        engine.Open("Level1");
        engine.RunFrames(2);
        engine.World().FindFirst<game::LevelHud>()->Pause();
        Tap("UI/PauseMenu/Buttons/Settings");
    }
    // The clicks land on one object with no frame between them; a single frame then follows. A
    // path that is not found fails the test, but ASSERT_NE returns from this helper alone, so the
    // caller's next lines still run.
    void Tap(const std::string& path, int times = 1) {
        engine::Object* object = engine.World().FindPath(path);
        ASSERT_NE(object, nullptr) << path;
        for (int i = 0; i < times; ++i)
            object->GetComponent<engine::ScreenButtonInput>()->Click();
        engine.RunFrames(1);
    }
    // A missing object gives a readable mismatch instead of a crash. One that exists must carry a
    // label or a button.
    std::string Shown(const std::string& name) {
        engine::Object* object = engine.World().FindPath("UI/PauseMenu/Settings/" + name);
        if (!object)
            return "(none)";
        if (auto* label = object->GetComponent<engine::ScreenLabel>())
            return label->text;
        return object->GetComponent<engine::ScreenButton>()->text;
    }
    engine::Audio& Audio() { return *engine.Engine().GetSubsystem<engine::Audio>(); }

    // Declared before engine, whose constructor takes data.Dir(): members are built in this order.
    test::TempAssets data;
    test::FlowEngine engine;
};

TEST_F(SettingsPanelTest, EveryTapChangesTheSettingAtOnceAndTheCardShowsIt) {
    EXPECT_EQ(Shown("MusicValue"), "70%");
    Tap("UI/PauseMenu/Settings/MusicQuieter");
    EXPECT_EQ(Shown("MusicValue"), "60%");
    EXPECT_FLOAT_EQ(Audio().BusVolume(engine::AudioBus::Music), 0.6f);
    Tap("UI/PauseMenu/Settings/MusicSwitch");
    EXPECT_EQ(Shown("MusicSwitch"), "Off");
    EXPECT_TRUE(Audio().BusMuted(engine::AudioBus::Music));

    // The steps stop at the ends, on whole tens.
    Tap("UI/PauseMenu/Settings/EffectsLouder", 3);
    EXPECT_EQ(Shown("EffectsValue"), "100%");
    // Ten taps go from 100% to 0% and two more push against the end. The three taps up then give
    // 30%, so the surplus taps were not counted.
    Tap("UI/PauseMenu/Settings/EffectsQuieter", 12);
    EXPECT_EQ(Shown("EffectsValue"), "0%");
    EXPECT_EQ(Audio().BusGain(engine::AudioBus::Effects), 0.0f);
    Tap("UI/PauseMenu/Settings/EffectsLouder", 3);
    EXPECT_FLOAT_EQ(Audio().BusVolume(engine::AudioBus::Effects), 0.3f);

    Tap("UI/PauseMenu/Settings/MotionSwitch");
    Tap("UI/PauseMenu/Settings/ContrastSwitch");
    EXPECT_TRUE(game::GameSettings::ReducedMotion());
    EXPECT_TRUE(game::GameSettings::HighContrast());
    EXPECT_EQ(Shown("MotionSwitch"), "On");
    EXPECT_EQ(engine.SavedGlobals()["HighContrast"], true) << "each change is saved";

    Tap("UI/PauseMenu/Settings/Done");
    // Done takes the card out of the world, not just out of sight, and brings the pause buttons
    // back.
    EXPECT_EQ(engine.World().FindPath("UI/PauseMenu/Settings"), nullptr);
    EXPECT_TRUE(engine.World().FindPath("UI/PauseMenu/Buttons")->ActiveSelf());
}

}  // namespace
