/*
 * Checks the sound manager through the mixer's list of playbacks: a test builds a scene around one
 * manager, calls playSE and compares the clips that were started. The slot number of a SoundIndex
 * picks the clip from the list written in the scene. The first manager stays the shared instance
 * across scene loads, and later ones give way to it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/World.h"
#include "game/services/SoundManager.h"
#include "game/support/GameTestEngine.h"

namespace {

using SoundIndex = game::SoundManager::SoundIndex;

// A scene holding one sound manager named `name` with these clips.
std::string ManagerScene(const std::string& name, const std::string& sounds) {
    // `name` goes in twice, as the object's name and in the manager's reference to the AudioSource
    // on that same object. `sounds` is pasted in as raw JSON, so a test can pass a short list or a
    // null entry.
    return R"({"objects": [{"name": ")" + name + R"(", "components": [
        {"type": "AudioSource"},
        {"type": "SoundManager", "audioSource": {"object": ")" +
           name + R"(", "component": "AudioSource"}, "sounds": )" + sounds + "}]}]}";
}

// The order is that of SoundIndex, from UIButton in slot 0 to RotationButton in slot 4; moving an
// entry would give a button another's clip.
const char* const kBootSounds =
    R"(["audio/ui_button", "audio/arrow_button", "audio/dash_button", "audio/switch_button",
        "audio/rotation_button"])";

class SoundManagerTest : public ::testing::Test {
protected:
    engine::Audio& Audio() { return *engine.Engine().GetSubsystem<engine::Audio>(); }
    std::vector<std::string> PlayedClips() {
        std::vector<std::string> clips;
        for (const engine::AudioPlayback& playback : Audio().Playbacks())
            clips.push_back(playback.clip);
        return clips;
    }

    test::GameTestEngine engine;
};

TEST_F(SoundManagerTest, TwoQuickPlaysOfOneEffectSoundTogetherAtFullVolume) {
    ASSERT_TRUE(engine.LoadScene(ManagerScene("Sound", kBootSounds), "Boot"));
    engine.RunFrames(1);
    game::SoundManager* manager = game::SoundManager::instance();
    ASSERT_NE(manager, nullptr);

    manager->playSE(SoundIndex::ArrowButton);
    // Two frames set the starts apart while staying well inside the clip's length.
    engine.RunFrames(2);
    manager->playSE(SoundIndex::ArrowButton);

    const std::vector<engine::AudioPlayback>& played = Audio().Playbacks();
    ASSERT_EQ(played.size(), 2u);
    for (const engine::AudioPlayback& playback : played) {
        EXPECT_EQ(playback.clip, "audio/arrow_button");
        EXPECT_FLOAT_EQ(playback.volume, 1.0f);
    }
    // The second start must fall after the first start and before the first clip's end, which is
    // what makes the two overlap.
    EXPECT_GT(played[1].time, played[0].time);
    EXPECT_LT(played[1].time, played[0].time + played[0].length) << "the first still sounds";
}

TEST_F(SoundManagerTest, EachSlotPlaysItsOwnClip) {
    ASSERT_TRUE(engine.LoadScene(ManagerScene("Sound", kBootSounds), "Boot"));
    for (SoundIndex index : {SoundIndex::UIButton, SoundIndex::ArrowButton, SoundIndex::DashButton,
                             SoundIndex::SwitchButton, SoundIndex::RotationButton})
        game::SoundManager::instance()->playSE(index);
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"audio/ui_button", "audio/arrow_button",
                                                       "audio/dash_button", "audio/switch_button",
                                                       "audio/rotation_button"}));
}

TEST_F(SoundManagerTest, AManagerInALaterSceneRemovesItselfAndTheFirstKeepsItsClips) {
    ASSERT_TRUE(engine.LoadScene(ManagerScene("BootSound", kBootSounds), "Boot"));
    engine.RunFrames(1);
    game::SoundManager* first = game::SoundManager::instance();
    ASSERT_NE(first, nullptr);

    // The later scene's slot 0 holds the rotation clip, so hearing the UI clip from slot 0 below
    // proves that the first manager's list is still in use.
    ASSERT_TRUE(engine.LoadScene(
        ManagerScene("LevelSound", R"(["audio/rotation_button", "audio/rotation_button"])"),
        "Level1"));
    engine.RunFrames(1);
    EXPECT_EQ(game::SoundManager::instance(), first);
    EXPECT_EQ(engine.World().Find("LevelSound"), nullptr);
    EXPECT_EQ(engine.World().FindAll<game::SoundManager>().size(), 1u);

    first->playSE(SoundIndex::UIButton);
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{"audio/ui_button"});

    // And on through another load.
    ASSERT_TRUE(engine.LoadScene(R"({"objects": []})", "Level2"));
    engine.RunFrames(1);
    EXPECT_EQ(game::SoundManager::instance(), first);
}

TEST_F(SoundManagerTest, AnEmptyOrMissingSlotPlaysNothing) {
    // Slot 0 has a clip and slot 1 is null, and the list ends there, so RotationButton at slot 4
    // lies beyond it.
    ASSERT_TRUE(engine.LoadScene(ManagerScene("Sound", R"(["audio/ui_button", null])"), "Boot"));
    game::SoundManager* manager = game::SoundManager::instance();
    ASSERT_NE(manager, nullptr);

    manager->playSE(SoundIndex::ArrowButton);      // an empty slot
    manager->playSE(SoundIndex::RotationButton);   // past the end
    manager->playSE(static_cast<SoundIndex>(-1));  // not a slot at all
    // A good slot still plays after the three ignored calls, and it is the one entry in the list.
    manager->playSE(SoundIndex::UIButton);
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{"audio/ui_button"});
}

TEST_F(SoundManagerTest, ThereIsNoManagerUntilOneIsCreated) {
    // When the tests share a process, this also needs the instance to be null again once an
    // earlier test's engine has gone.
    EXPECT_EQ(game::SoundManager::instance(), nullptr);
    ASSERT_TRUE(engine.LoadScene(R"({"objects": [{"name": "Level"}]})", "Level1"));
    EXPECT_EQ(game::SoundManager::instance(), nullptr);
}

}  // namespace
