/*
 * Runs whole menu journeys on a test engine and checks which scene each ends in, whether the game
 * is paused or asked to quit, and what has been saved. Both tests write their scene files first,
 * build an engine over the two temporary directories, then feed it input and run frames until the
 * scene changes. One journey uses shipped scenes throughout, the other a hand-built Level1 beside
 * the shipped list.
 */
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/input/ScreenButtonInput.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/flow/FlowFixture.h"
#include "game/flow/LevelManager.h"
#include "support/TempAssets.h"
#include "toolkit/variables/GlobalVariables.h"

namespace {

// A missing or malformed file makes parse throw, which fails the test at this point instead of
// passing an empty scene on.
nlohmann::json ShippedScene(const std::string& name) {
    std::ifstream in(std::string(QT_TEST_ASSETS_DIR) + "/scenes/" + name + ".json");
    return nlohmann::json::parse(in);
}

// Escape on a desktop, the back gesture on a phone: a level and the character select lead to
// the level select, which leaves the game with what the player reached saved.
TEST(MenuRoutesTest, BackLeadsToTheListAndFromTheListOutOfTheGame) {
    test::FlowAssets assets;
    test::TempAssets data;
    for (const char* scene : {"LevelSelect", "CharacterSelect", "Level1"})
        assets.WriteScene(scene, ShippedScene(scene));
    test::FlowEngine engine(data.Dir(), assets.Dir());
    toolkit::GlobalVariables::Require().Set("CharacterName", toolkit::GlobalValue("Dog"));
    // In a level back pauses it; the pause menu's way out leads to the list.
    engine.Open("Level1");
    engine.RunFrames(1);
    engine::Screen::Back();
    engine.RunFrames(1);
    EXPECT_TRUE(engine.Engine().Paused());
    engine::Object* out = engine.World().FindPath("UI/PauseMenu/Buttons/LevelSelect");
    ASSERT_NE(out, nullptr);
    out->GetComponent<engine::ScreenButtonInput>()->Click();
    ASSERT_TRUE(engine.RunUntil(
        [&] { return engine.Engine().Scenes().ActiveSceneName() == "LevelSelect"; }, 60));
    EXPECT_FALSE(engine.Engine().Paused());
    engine.Open("CharacterSelect");
    engine.RunFrames(1);
    engine::Screen::Back();
    engine.RunFrames(1);
    EXPECT_EQ(engine.Engine().Scenes().ActiveSceneName(), "LevelSelect");
    EXPECT_FALSE(engine.Engine().QuitRequested());
    EXPECT_TRUE(engine.SavedGlobals().is_null()) << "nothing saved on the way";
    engine.RunFrames(1);
    // No frame runs between this press and the checks, so both the quit request and the save have
    // to be done by the time Back returns.
    engine::Screen::Back();
    EXPECT_TRUE(engine.Engine().QuitRequested());
    EXPECT_EQ(engine.SavedGlobals()["CharacterName"], "Dog");
}

TEST(MenuRoutesTest, AGoalWhoseNextLevelHasNoSceneOpensTheLevelSelect) {
    test::FlowAssets assets;
    test::TempAssets data;
    // Level 2 is in the catalogue but absent from the build list and never written as a scene, so
    // after level 1 there is a next level that cannot open.
    assets.SetCatalogue({1, 2});
    assets.SetBuildList({"Boot", "LevelSelect", "Level1"});
    assets.WriteScene("LevelSelect", ShippedScene("LevelSelect"));
    assets.WriteScene("Level1", test::level::Scene({test::level::Manager()}));
    test::FlowEngine engine(data.Dir(), assets.Dir());
    engine.Open("Level1");
    engine.RunFrames(1);
    engine.Level()->Goal();
    engine.RunFrames(1);
    EXPECT_EQ(engine.Engine().Scenes().ActiveSceneName(), "LevelSelect");
    EXPECT_EQ(engine.SavedGlobals()["LevelNumber"], 1);
    EXPECT_EQ(engine.ErrorsContaining("Level2"), 1) << "the missing scene is named once";
}

}  // namespace
