// A level of the player's own (made in the editor, imported) plays outside the catalogue: its
// goal saves nothing and hands over to whoever started it, its restart plays the same level
// again, and its list button leads back to where it came from.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/input/ScreenButtonInput.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenButton.h"
#include "engine/render/ScreenLabel.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/flow/CustomLevelPlay.h"
#include "game/flow/FlowFixture.h"
#include "game/flow/LevelManager.h"
#include "support/TempAssets.h"

namespace {

using test::level::Scene;

// A level named like one of the catalogue: played as the player's own it is not that level.
const std::string kName = game::CustomLevelPlay::SceneNameFor("Level2");

std::string Text() {
    return Scene({test::level::Manager(), test::level::Floor(),
                  test::level::Character("Player", {0, 0, 0}), test::level::Interface()})
        .dump();
}

struct Played {
    std::optional<double> goalSeconds;
    int leaves = 0;
};

void Begin(Played& played) {
    game::CustomLevelPlay::Require().Begin(
        kName, {[&played](double seconds) { played.goalSeconds = seconds; },
                [&played] { ++played.leaves; }, {}});
}

void Click(test::FlowEngine& engine, const std::string& button) {
    engine::Object* object = engine.World().FindPath("UI/" + button);
    ASSERT_NE(object, nullptr) << button;
    object->GetComponent<engine::ScreenButtonInput>()->Click();
}

TEST(CustomLevelPlayTest, TheGoalSavesNothingAndHandsOver) {
    test::TempAssets data;
    test::FlowEngine engine(data.Dir());
    Played played;
    Begin(played);
    ASSERT_TRUE(engine.LoadScene(Text(), kName));
    engine.RunFrames(30);
    ASSERT_NE(engine.Level(), nullptr);
    EXPECT_TRUE(engine.Level()->Custom());
    EXPECT_EQ(engine.Level()->LevelNumber(), -1) << "not level 2 of the catalogue";
    engine.Level()->Goal();
    engine.RunFrames(2);
    ASSERT_TRUE(played.goalSeconds.has_value());
    EXPECT_NEAR(*played.goalSeconds, 29.0 / 60.0, 1e-6);
    EXPECT_TRUE(engine.Log().Contains("Custom level goal: " + kName + " after 0.48 s"));
    EXPECT_TRUE(engine.AnalyticsEvents("levelCompleted").empty());
    EXPECT_TRUE(engine.SavedGlobals().is_null()) << engine.SavedGlobals().dump();
}

TEST(CustomLevelPlayTest, TheRetryPlaysTheSameLevelAndTheListButtonLeaves) {
    test::TempAssets data;
    test::FlowEngine engine(data.Dir());
    Played played;
    Begin(played);
    ASSERT_TRUE(engine.LoadScene(Text(), kName));
    engine.RunFrames(2);
    const uint64_t before = engine.World().FindPath("Player")->Sequence();
    Click(engine, "RetryButton");
    engine.RunFrames(3);
    EXPECT_EQ(engine.Engine().Scenes().ActiveSceneName(), kName);
    ASSERT_NE(engine.World().FindPath("Player"), nullptr);
    EXPECT_GT(engine.World().FindPath("Player")->Sequence(), before) << "a fresh start";
    EXPECT_FALSE(engine.Log().Contains("build index")) << "no build-list reload of a text";
    Click(engine, "ListButton");
    engine.RunFrames(2);
    EXPECT_EQ(played.leaves, 1);
    EXPECT_FALSE(played.goalSeconds.has_value());

    // Once it has ended, a scene of that name plays as any scene.
    game::CustomLevelPlay::Require().End();
    ASSERT_TRUE(engine.LoadScene(Text(), kName));
    engine.RunFrames(2);
    EXPECT_FALSE(engine.Level()->Custom());
}

TEST(CustomLevelPlayTest, TheLevelsScreenCallsItByItsOwnName) {
    struct Case {
        std::string title;
        std::string shown;
        std::string leaveLabel;
        std::string leaveShown;
    };
    // Not "Level 2 of N", nor a bare "Level": the player's own name, or what the starter says;
    // and the pause menu's way out says where it leads.
    for (const Case& given :
         {Case{"", "Level2", "", "Level select"},
          Case{"Testing Level2", "Testing Level2", "Back to the editor", "Back to the editor"}}) {
        test::TempAssets data;
        test::FlowEngine engine(data.Dir());
        game::CustomLevelPlay::Require().Begin(kName, {{}, {}, given.leaveLabel}, given.title);
        ASSERT_TRUE(
            engine.LoadScene(Scene({test::level::Manager(),
                                    test::level::Floor(),
                                    test::level::Character("Player", {0, 0, 0}),
                                    {{"template", "templates/ui/level_hud"}, {"name", "UI"}}})
                                 .dump(),
                             kName));
        engine.RunFrames(2);
        engine::Object* title = engine.World().FindPath("UI/Title");
        ASSERT_NE(title, nullptr);
        ASSERT_NE(title->GetComponent<engine::ScreenLabel>(), nullptr);
        EXPECT_EQ(title->GetComponent<engine::ScreenLabel>()->text, given.shown) << given.title;
        engine::Screen::Back();
        engine.RunFrames(1);
        engine::Object* leave = engine.World().FindPath("UI/PauseMenu/Buttons/LevelSelect");
        ASSERT_NE(leave, nullptr);
        EXPECT_EQ(leave->GetComponent<engine::ScreenButton>()->text, given.leaveShown);
    }
}

}  // namespace
