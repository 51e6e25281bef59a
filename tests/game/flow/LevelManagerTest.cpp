/*
 * Checks LevelManager through small generated scenes: the level number it reads from the scene
 * name, its roster, the retry count, and what reaching the goal saves, records and opens. Most
 * tests take their scenes from LevelAssets and act through the screen buttons or by calling Goal.
 * They then read the results from the global variables, the saved profile, the analytics queue and
 * the log. These scenes hold neither LevelMoments nor SceneTransitions, so a goal or a retry
 * changes the scene within a couple of frames.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/Audio.h"
#include "engine/input/ScreenButtonInput.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/flow/FlowFixture.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ScenesData.h"
#include "game/player/MyPlayerCharacter.h"
#include "support/TempAssets.h"
#include "toolkit/animation/CharacterAnimator.h"
#include "toolkit/animation/CharacterModel.h"
#include "toolkit/variables/GlobalVariables.h"

namespace {

using test::level::Scene;

using test::CountLines;
using test::PlayerNames;

// Presses a button by calling its input component directly, so no pointer position or screen
// layout is involved. The scene playing must contain the "UI" object. The callback may only ask
// for a scene change, so callers run frames before looking at the result.
void Click(test::FlowEngine& engine, const std::string& button) {
    engine::Object* object = engine.World().FindPath("UI/" + button);
    ASSERT_NE(object, nullptr) << button;
    object->GetComponent<engine::ScreenButtonInput>()->Click();
}

// The audioSource reference finds its component by object name, so it must keep matching the name
// given to this object. The single clip is the one the button test expects to hear.
nlohmann::json SoundManagerObject() {
    return {{"name", "SoundManager"},
            {"components",
             {{{"type", "AudioSource"}},
              {{"type", "SoundManager"},
               {"audioSource", {{"object", "SoundManager"}, {"component", "AudioSource"}}},
               {"sounds", {"audio/ui_button"}}}}}};
}

// Levels 5, 6 and 7 of a catalogue [5, 6, 7], a scene without a number ("Bonus") and a stand-in
// level select; every level has the manager, a floor, one character and the two screen buttons.
struct LevelAssets {
    // The build list is wider than the catalogue: "Bonus" can be opened but has no level number,
    // and "LevelSelect" is where the game goes when no next level exists.
    LevelAssets() {
        assets.SetBuildList({"Boot", "LevelSelect", "Level5", "Level6", "Level7", "Bonus"});
        assets.SetCatalogue({5, 6, 7});
        assets.WriteScene("LevelSelect", Scene({}));
        // Each level carries its own SoundManager and AdManager, so a test can open any of them
        // first without passing through a boot scene.
        for (const char* name : {"Level5", "Level6", "Level7", "Bonus"})
            assets.WriteScene(
                name,
                Scene({test::level::Manager(),
                       test::level::Floor(),
                       test::level::Character("Player", {0, 0, 0}),
                       test::level::Interface(),
                       SoundManagerObject(),
                       {{"name", "AdManager"},
                        {"components", {{{"type", "AdManager"}, {"settings", "data/ads"}}}}}}));
    }
    // The engine reads its scenes from this folder, so declare the LevelAssets before the engine
    // that uses it.
    test::FlowAssets assets;
};

TEST(LevelManagerTest, LevelNumberComesFromTheSceneName) {
    struct Case {
        const char* scene;
        int number;
    };
    // The cases fit taking out each "Level" and reading the rest as a 32-bit integer, with a sign,
    // leading zeros and surrounding spaces allowed. Whatever does not parse in full or does not
    // fit gives -1: "Level1.5" leaves "1.5", and 2147483648 is one past the largest int. The
    // lowest value is written as a subtraction because 2147483648 itself is not an int literal.
    const Case cases[] = {
        {"Level12", 12},
        {"LevelSelect", -1},
        {"Level07", 7},
        {"Level-3", -3},
        {"Level+4", 4},
        {" Level 5 ", 5},
        {"LevelLevel8", 8},
        {"Level", -1},
        {"Level1.5", -1},
        {"Bonus", -1},
        {"Level2147483647", 2147483647},
        {"Level2147483648", -1},
        {"Level-2147483648", -2147483647 - 1},
    };
    test::TempAssets data;
    test::FlowEngine engine(data.Dir());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // One engine serves all the cases, so the log is emptied for the count of one below to
        // belong to this scene alone.
        engine.Log().Clear();
        ASSERT_TRUE(engine.LoadScene(Scene({test::level::Manager()}).dump(), c.scene));
        engine.RunFrames(1);
        ASSERT_NE(engine.Level(), nullptr);
        EXPECT_EQ(engine.Level()->LevelNumber(), c.number);
        EXPECT_EQ(
            CountLines(engine.Log().InfoLines(), "Level Number = " + std::to_string(c.number)), 1);
    }
    // A level parsed from a name with a leading zero is loaded again by the name without it.
    EXPECT_EQ(game::ScenesData::SceneName(7), "Level7");
}

TEST(LevelManagerTest, RosterHoldsTaggedPlayerCharactersDressedInTheChosenModel) {
    test::TempAssets data;
    test::FlowEngine engine(data.Dir());
    auto dog = engine.Engine().Assets().LoadTemplate("templates/characters/Dog");
    // Chosen before the scene loads, so that the characters find it when they are dressed; the
    // quadruped shape checked below is the dog's.
    ASSERT_TRUE(toolkit::GlobalVariables::Require().Set("Player", toolkit::GlobalValue(dog)));
    nlohmann::json untagged = test::level::Character("Untagged", {4, 0, 0});
    untagged["tag"] = "Untagged";
    // Two objects each meet just half of the condition: "NotACharacter" has the tag without the
    // component, "Untagged" the component without the tag. Neither may appear in the roster.
    ASSERT_TRUE(engine.LoadScene(Scene({test::level::Manager(),
                                        test::level::Floor(),
                                        test::level::Character("A", {-2, 0, 0}),
                                        {{"name", "NotACharacter"}, {"tag", "Player"}},
                                        test::level::Character("B", {2, 0, 0}),
                                        untagged})
                                     .dump(),
                                 "Level1"));
    engine.RunFrames(1);
    game::LevelManager& manager = *engine.Level();
    EXPECT_EQ(PlayerNames(manager), (std::vector<std::string>{"A", "B"}));
    for (const auto& player : manager.players) {
        ASSERT_NE(player->Animator(), nullptr);
        ASSERT_NE(player->Animator()->Model(), nullptr);
        EXPECT_EQ(player->Animator()->Model()->shape, toolkit::CharacterModel::Shape::Quadruped);
    }

    engine.World().Destroy(manager.players[0]->GetObject());
    engine.RunFrames(1);
    // A destroyed member still on the roster would be listed as "(gone)", so this shows that its
    // entry was removed and not merely emptied.
    EXPECT_EQ(PlayerNames(manager), (std::vector<std::string>{"B"}));
}

TEST(LevelManagerTest, RetryCountFollowsTheLevelBeingPlayed) {
    LevelAssets level;
    test::TempAssets data;
    test::FlowEngine engine(data.Dir(), level.assets.Dir());
    engine::Audio& audio = *engine.Engine().GetSubsystem<engine::Audio>();
    audio.SetRecording(true);
    // Opens a scene as the level select would, without the retry button, so the effect of a plain
    // load can be told from that of a retry.
    auto enter = [&](const std::string& scene) {
        engine.Open(scene);
        engine.RunFrames(2);
    };
    auto counts = [&] {
        return std::vector<float>{engine.Number("CurrentLevel"), engine.Number("RetryCount")};
    };

    enter("Level5");
    EXPECT_EQ(counts(), (std::vector<float>{5, 0}));
    for (int retry = 1; retry <= 3; ++retry) {
        Click(engine, "RetryButton");
        engine.RunFrames(2);
        EXPECT_EQ(engine.Engine().Scenes().ActiveSceneName(), "Level5");
        // The count has to survive the reload, which replaces the scene and its manager; that is
        // why it is read from the global variables.
        EXPECT_EQ(counts(), (std::vector<float>{5, static_cast<float>(retry)}));
    }
    // One line from entering the level and one from each of the three reloads.
    EXPECT_EQ(CountLines(engine.Log().InfoLines(), "Level Number = 5"), 4);
    // Every retry asks for an advert; the later two come within the interval and the level
    // reloads without one.
    EXPECT_EQ(CountLines(engine.Log().InfoLines(), "ShowAd"), 3);
    EXPECT_EQ(CountLines(engine.Log().InfoLines(),
                         "(DateTime.Now - lastAdTime).TotalSeconds < adDowntime)"),
              2);

    engine.Level()->Goal();
    engine.RunFrames(2);
    EXPECT_EQ(engine.Engine().Scenes().ActiveSceneName(), "Level6");
    auto events = engine.AnalyticsEvents("levelCompleted");
    ASSERT_EQ(events.size(), 1u);
    // The event carries the count of the level just finished, although the globals already read 0
    // for Level6 by the time they are checked below.
    EXPECT_EQ(events[0]["params"]["retryCount"], 3);
    EXPECT_EQ(counts(), (std::vector<float>{6, 0}));

    // The retry raises the count to 1 and opening Level6 again leaves it there, so loading a level
    // does not count by itself. Passing through Level5 makes Level6 a different level from the
    // last one played, and its count starts again at 0.
    Click(engine, "RetryButton");
    engine.RunFrames(2);
    enter("Level6");  // the same level again, as from the level select
    EXPECT_EQ(counts(), (std::vector<float>{6, 1}));
    enter("Level5");
    enter("Level6");
    EXPECT_EQ(counts(), (std::vector<float>{6, 0}));

    // The list button plays the click too and leaves without counting or saving.
    const size_t clicks = audio.Playbacks().size();
    Click(engine, "ListButton");
    engine.RunFrames(2);
    EXPECT_EQ(engine.Engine().Scenes().ActiveSceneName(), "LevelSelect");
    EXPECT_EQ(counts(), (std::vector<float>{6, 0}));
    // Still the 5 from Level5's goal: leaving Level6 by the list button must not save it as
    // completed.
    EXPECT_TRUE(engine.SavedGlobals()["LevelNumber"] == 5);
    // Three retries in Level5 and one in Level6 have played four clicks, so the list button's is
    // the fifth.
    ASSERT_EQ(audio.Playbacks().size(), clicks + 1);
    EXPECT_EQ(audio.Playbacks().back().clip, "audio/ui_button");
    EXPECT_EQ(clicks, 4u);  // one for each retry before
}

TEST(LevelManagerTest, GoalSavesProgressRecordsTheEventAndOpensTheNextScene) {
    struct Case {
        const char* scene;
        int levelNumber;
        const char* next;
    };
    const Case cases[] = {
        {"Level5", 5, "Level6"},
        {"Level7", 7, "LevelSelect"},  // the last level of the catalogue
        {"Bonus", -1, "LevelSelect"},  // a scene without a number
    };
    LevelAssets level;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // A new profile for each case keeps the saved globals and queued events of the previous
        // one out of the checks.
        test::TempAssets data;
        test::FlowEngine engine(data.Dir(), level.assets.Dir());
        ASSERT_TRUE(toolkit::GlobalVariables::Require().Set("CharacterName", "Grandma"));
        engine.Open(c.scene);
        engine.RunFrames(2);
        // One retry makes the count 1, so the event below shows that the real count is passed on
        // and not a default of 0.
        Click(engine, "RetryButton");
        engine.RunFrames(2);
        // The retry has just logged its own "ShowAd"; with the log emptied here, the zero expected
        // at the end speaks for the goal alone.
        engine.Log().Clear();

        engine.Level()->Goal();
        engine.RunFrames(2);
        EXPECT_EQ(engine.Engine().Scenes().ActiveSceneName(), c.next);
        const std::string number = std::to_string(c.levelNumber);
        EXPECT_EQ(
            CountLines(engine.Log().InfoLines(), "CustomData: levelNumber = " + number +
                                                     " characterName = Grandma retryCount = 1"),
            1);
        // A scene without a number is saved as well, with -1 as its level number.
        EXPECT_EQ(engine.SavedGlobals()["LevelNumber"], c.levelNumber);
        auto events = engine.AnalyticsEvents("levelCompleted");
        ASSERT_EQ(events.size(), 1u);
        // Comparing the dumped text of ordered JSON checks the order of the keys as well as their
        // values.
        EXPECT_EQ(
            events[0]["params"].dump(),
            nlohmann::ordered_json(
                {{"levelNumber", c.levelNumber}, {"characterName", "Grandma"}, {"retryCount", 1}})
                .dump());
        EXPECT_EQ(CountLines(engine.Log().InfoLines(), "ShowAd"), 0);
    }
}

TEST(LevelManagerTest, TwoCharactersReachingTheGateInOneStepCompleteTheLevelOnce) {
    LevelAssets level;
    // Replaces Level5 with a scene where the characters stand 0.4 to either side of the gate's
    // centre, so both touch it from the start and the goal is reported for each. The second report
    // must change nothing, which the single event and the single load below confirm.
    level.assets.WriteScene(
        "Level5", Scene({test::level::Manager(), test::level::Floor(), test::level::Gate({0, 0, 0}),
                         test::level::Character("A", {-0.4f, 0, 0}),
                         test::level::Character("B", {0.4f, 0, 0})}));
    test::TempAssets data;
    test::FlowEngine engine(data.Dir(), level.assets.Dir());
    engine.Open("Level5");
    ASSERT_TRUE(engine.RunUntil(
        [&] { return engine.Engine().Scenes().ActiveSceneName() == "Level6"; }, 30));
    EXPECT_EQ(engine.AnalyticsEvents("levelCompleted").size(), 1u);
    EXPECT_EQ(CountLines(engine.Log().InfoLines(), "LoadLevel : 6"), 1);
}

}  // namespace
