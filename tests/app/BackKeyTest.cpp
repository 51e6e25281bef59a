/*
 * Drives the back key and the loss of window focus through a running game, and checks what each
 * does to the advert, the pause menu, the scene and the game clock. The fixture starts a Boot
 * scene for the adverts and then opens Level1, so a test begins inside a level. Input is given by
 * direct calls, and RunFrames then lets the game act on it before the state is read.
 */
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/HouseAdScreen.h"
#include "app/PlayRun.h"
#include "engine/core/Time.h"
#include "engine/input/ScreenButtonInput.h"
#include "engine/render/Screen.h"
#include "engine/runtime/SceneManager.h"
#include "game/flow/LevelManager.h"
#include "game/hud/LevelHud.h"
#include "game/hud/PauseMenu.h"
#include "game/services/AdManager.h"
#include "game/support/GameInstall.h"
#include "support/TempAssets.h"
#include "support/TestEngine.h"

namespace {

// The shipped Level1 with the advert manager of the boot and house adverts shown on screen, as
// a window shows them.
class BackKeyTest : public ::testing::Test {
protected:
    // Boot has to run before Level1: it creates the AdManager that the tests still reach through
    // instance() after the scene has changed. The checks are EXPECT because the ASSERT macros
    // cannot be used in a constructor.
    BackKeyTest() {
        test::InstallGame(engine.Engine(), data.Dir(), std::make_shared<app::HouseAdScreen>());
        EXPECT_TRUE(engine.LoadScene(R"({"objects": [{"name": "Ads", "components": [
            {"type": "AdManager", "settings": "data/ads"}]}]})",
                                     "Boot"));
        engine.RunFrames(3);
        Open("Level1");
    }

    // Applies the load at once instead of leaving it to a later frame; the two frames after it let
    // the new scene's objects start.
    void Open(const std::string& scene) {
        EXPECT_TRUE(engine.Engine().Scenes().LoadScene(scene));
        engine.Engine().Scenes().ApplyPendingLoad();
        engine.RunFrames(2);
    }
    bool AdvertUp() { return engine.World().Find("HouseAd") != nullptr; }
    // Null means either that the scene has no LevelHud or that its menu is closed.
    game::PauseMenu* Menu() {
        auto* hud = engine.World().FindFirst<game::LevelHud>();
        return hud ? hud->Menu() : nullptr;
    }
    // A failed ASSERT leaves only this helper, so the calling test goes on after a path that is
    // not found.
    void Click(const std::string& path) {
        engine::Object* object = engine.World().FindPath(path);
        ASSERT_NE(object, nullptr) << path;
        object->GetComponent<engine::ScreenButtonInput>()->Click();
        engine.RunFrames(1);
    }

    // Declared before the engine so that it is destroyed after it: the folder outlives the game
    // that uses it.
    test::TempAssets data;
    test::TestEngine engine;
};

TEST_F(BackKeyTest, BackClosesTheAdvertFirstThenPausesTheLevelThenResumesIt) {
    game::AdManager::instance()->ShowAd();
    engine.RunFrames(3);
    // Without the advert up, the first press would pause the level and the checks below would test
    // the wrong step.
    ASSERT_TRUE(AdvertUp());

    app::PressBack();
    engine.RunFrames(2);
    EXPECT_FALSE(AdvertUp()) << "the advert goes first";
    EXPECT_TRUE(engine.Log().Contains("Interstitial ad full screen content closed."));
    EXPECT_EQ(Menu(), nullptr) << "and the same press does nothing else";
    EXPECT_FALSE(engine.Engine().Paused());

    app::PressBack();
    engine.RunFrames(1);
    ASSERT_NE(Menu(), nullptr) << "in a level, back pauses";
    EXPECT_TRUE(engine.Engine().Paused());
    // Read after the frame that opened the menu, so the exact comparison covers only frames spent
    // paused.
    const double heldAt = engine::Time::Now();
    engine.RunFrames(30);
    EXPECT_EQ(engine::Time::Now(), heldAt) << "game time stands still under the menu";

    // From the settings, back returns to the menu; from the menu, to the game.
    Click("UI/PauseMenu/Buttons/Settings");
    ASSERT_NE(Menu()->ShownSettings(), nullptr);
    app::PressBack();
    engine.RunFrames(1);
    EXPECT_EQ(Menu()->ShownSettings(), nullptr);
    EXPECT_TRUE(engine.World().FindPath("UI/PauseMenu/Buttons")->ActiveSelf());
    app::PressBack();
    engine.RunFrames(1);
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_FALSE(engine.Engine().Paused());
    EXPECT_EQ(engine.Engine().Scenes().ActiveSceneName(), "Level1");
    EXPECT_FALSE(engine.Engine().QuitRequested());
}

TEST_F(BackKeyTest, LosingTheFocusPausesTheLevelAndItComesBackPaused) {
    engine::Screen::FocusLost();
    engine.RunFrames(1);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_TRUE(engine.Engine().Paused());
    // A second loss (the app sent to the background after the window lost focus) opens no
    // second menu.
    engine::Screen::FocusLost();
    engine.RunFrames(1);
    // Counts the menus in the world, since Menu() could show only one of them.
    EXPECT_EQ(engine.World().FindAll<game::PauseMenu>().size(), 1u);

    Click("UI/PauseMenu/Buttons/Resume");
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_FALSE(engine.Engine().Paused());
    const double before = engine::Time::Now();
    engine.RunFrames(6);
    // Six frames at 60 a second are 6 / 60 = 0.1 seconds, so the clock runs at its normal rate
    // again with no jump for the time spent paused.
    EXPECT_NEAR(engine::Time::Now() - before, 0.1, 1e-9);
}

TEST_F(BackKeyTest, AnEndedLevelOpensNoMenuAndTheLevelSelectLeavesTheGameAfterSaving) {
    // Ends the level first; the back press and the focus loss then share one frame, and neither
    // may open a menu.
    engine.World().FindFirst<game::LevelManager>()->Goal();
    app::PressBack();
    engine::Screen::FocusLost();
    engine.RunFrames(1);
    EXPECT_EQ(Menu(), nullptr) << "the level has ended";

    // The goal saved; what the list's back saves is on disk afresh.
    std::filesystem::remove(data.Dir() + "/profile-1.json");
    Open("LevelSelect");
    // No frame runs between the press and the checks, so the quit request must already be set when
    // the call returns.
    app::PressBack();
    EXPECT_TRUE(engine.Engine().QuitRequested());
    EXPECT_TRUE(std::filesystem::exists(data.Dir() + "/profile-1.json"));
}

}  // namespace
