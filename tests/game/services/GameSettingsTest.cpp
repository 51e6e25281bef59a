/*
 * Follows the player's settings from a change, through the audio mixer and the saved profile, and
 * back into a new engine. SettingsEngine ties an engine to a data folder the test owns, so two
 * engines built one after the other on that folder share the same profile file. Loading a profile
 * is a separate step that the tests ask for, and it finishes some frames later.
 */
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "game/services/GameSettings.h"
#include "game/support/GameTestEngine.h"
#include "support/TempAssets.h"
#include "toolkit/Toolkit.h"
#include "toolkit/save/SaveProfiles.h"
#include "toolkit/variables/GlobalVariables.h"

namespace {

constexpr const char* kSettingsScene =
    R"({"objects": [{"name": "Settings", "components": [{"type": "GameSettings"}]}]})";

// A game engine whose profiles live in `dataDir`, with the settings keeper loaded.
struct SettingsEngine {
    explicit SettingsEngine(const std::string& dataDir) {
        // Install comes before the scene, so the keeper wakes with its profiles already pointing
        // at `dataDir`.
        EXPECT_TRUE(toolkit::Install(engine.Engine(), {dataDir, 1}));
        EXPECT_TRUE(engine.LoadScene(kSettingsScene));
        engine.RunFrames(1);
    }
    engine::Audio& Audio() { return *engine.Engine().GetSubsystem<engine::Audio>(); }

    test::GameTestEngine engine;
};

TEST(GameSettingsTest, AChangeReachesTheMixerAtOnceIsSavedAndComesBackWithTheProfile) {
    test::TempAssets data;
    game::SettingsValues chosen;
    chosen.effectsVolume = 0.3f;
    chosen.musicVolume = 0.45f;
    chosen.musicMuted = true;
    chosen.reducedMotion = true;
    chosen.highContrast = true;
    {
        SettingsEngine first(data.Dir());
        EXPECT_FLOAT_EQ(first.Audio().BusGain(engine::AudioBus::Music), 0.7f) << "the default";
        int changes = 0;
        game::GameSettings::instance()->OnChanged.AttachFunction(&changes, 0,
                                                                 [&changes] { ++changes; });
        game::GameSettings::Change(chosen);
        EXPECT_EQ(changes, 1);
        // Effects are not muted here, so their gain equals the chosen volume. Music is muted, so
        // its volume and its mute flag are checked apart: 0.45 must be kept under the mute.
        EXPECT_FLOAT_EQ(first.Audio().BusGain(engine::AudioBus::Effects), 0.3f);
        EXPECT_FLOAT_EQ(first.Audio().BusVolume(engine::AudioBus::Music), 0.45f);
        EXPECT_TRUE(first.Audio().BusMuted(engine::AudioBus::Music));
        EXPECT_TRUE(game::GameSettings::ReducedMotion());
        first.engine.RunFrames(2);
        EXPECT_EQ(changes, 1) << "nothing new to apply";
    }
    // The first engine is destroyed at the end of the block above, so these values can only come
    // from the disk.
    std::ifstream file(data.Dir() + "/profile-1.json");
    nlohmann::json saved = nlohmann::json::parse(file);
    EXPECT_EQ(saved["globals"]["MusicMuted"], true);
    EXPECT_EQ(saved["globals"]["HighContrast"], true);

    SettingsEngine second(data.Dir());
    // The profile on disk already holds 0.3, but until Load has run the mixer stays at the default
    // of 1.0.
    EXPECT_FLOAT_EQ(second.Audio().BusGain(engine::AudioBus::Effects), 1.0f) << "not loaded yet";
    bool loaded = false;
    toolkit::SaveProfiles::Require().Load(1, [&loaded] { loaded = true; });
    second.engine.RunFrames(3);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(game::GameSettings::Current(), chosen);
    EXPECT_FLOAT_EQ(second.Audio().BusGain(engine::AudioBus::Effects), 0.3f);
    EXPECT_TRUE(second.Audio().BusMuted(engine::AudioBus::Music));
}

TEST(GameSettingsTest, VolumesOutsideTheirRangeOrOfTheWrongKindReadAsTheNearestSoundValue) {
    test::TempAssets data;
    // Volumes are held to 0 to 1, so 7 reads as 1.0 and -2 as 0.0. The text given for MusicMuted
    // must not spoil the values beside it, which ReducedMotion shows by still reading true.
    data.Write("profile-1.json", R"({"format": 1, "profile": 1, "globals": {
        "EffectsVolume": 7, "MusicVolume": -2, "MusicMuted": "yes", "ReducedMotion": true}})");
    SettingsEngine settings(data.Dir());
    toolkit::SaveProfiles::Require().Load(1, [] {});
    settings.engine.RunFrames(3);
    game::SettingsValues read = game::GameSettings::Current();
    EXPECT_FLOAT_EQ(read.effectsVolume, 1.0f);
    EXPECT_FLOAT_EQ(read.musicVolume, 0.0f);
    EXPECT_TRUE(read.reducedMotion);
    EXPECT_FLOAT_EQ(settings.Audio().BusGain(engine::AudioBus::Effects), 1.0f);
}

TEST(GameSettingsTest, TheFirstKeeperWinsAndACopyInALaterSceneRemovesItself) {
    test::TempAssets data;
    SettingsEngine settings(data.Dir());
    game::GameSettings* first = game::GameSettings::instance();
    ASSERT_NE(first, nullptr);
    // The same scene under another name makes a second keeper while the first lives on through the
    // load. After a frame the instance is still the first pointer and one keeper is left.
    ASSERT_TRUE(settings.engine.LoadScene(kSettingsScene, "Later"));
    settings.engine.RunFrames(1);
    EXPECT_EQ(game::GameSettings::instance(), first);
    EXPECT_EQ(settings.engine.World().FindAll<game::GameSettings>().size(), 1u);
}

}  // namespace
