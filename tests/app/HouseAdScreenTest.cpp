/*
 * Runs an advert from request to close in a headless engine with the real ad service and the house
 * advert as its presenter. AdManager asks for the advert, the object tree shows whether it is on
 * screen, and the log shows what the service was told. Between showing and closing, the scene is
 * replaced, so the advert has to outlive the scene it was opened in.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "app/HouseAdScreen.h"
#include "engine/input/ScreenButtonInput.h"
#include "game/GameComponents.h"
#include "game/services/AdManager.h"
#include "game/services/GameServices.h"
#include "support/TempAssets.h"
#include "support/TestEngine.h"
#include "toolkit/Toolkit.h"

namespace {

TEST(HouseAdScreenTest, TheAdvertCoversTheGameUntilThePlayerClosesIt) {
    test::TempAssets data;
    test::TestEngine engine;
    ASSERT_TRUE(toolkit::Install(engine.Engine(), {data.Dir(), 1}));
    game::RegisterGameComponents(engine.Registry());
    game::ServiceOptions options;
    options.dataDir = data.Dir();
    options.presenter = std::make_shared<app::HouseAdScreen>();
    engine.Engine().AddSubsystem(std::make_unique<game::GameServices>(options));
    ASSERT_TRUE(engine.LoadScene(R"({"objects": [{"name": "Ads", "components": [
        {"type": "AdManager", "settings": "data/ads"}]}]})",
                                 "Boot"));
    engine.RunFrames(3);
    game::AdManager::instance()->ShowAd();
    engine.RunFrames(3);
    engine::Object* close = engine.World().FindPath("HouseAd/Close");
    ASSERT_NE(close, nullptr) << "the advert is on screen";
    EXPECT_FALSE(engine.Log().Contains("Interstitial ad full screen content closed."));

    ASSERT_TRUE(engine.LoadScene(R"({"objects": []})", "Level1"));
    engine.RunFrames(30);
    // Looked up again, since a pointer found before the scene change proves nothing about what
    // exists after it.
    close = engine.World().FindPath("HouseAd/Close");
    ASSERT_NE(close, nullptr) << "a level reload does not take the advert away";
    close->GetComponent<engine::ScreenButtonInput>()->Click();
    engine.RunFrames(3);
    EXPECT_EQ(engine.World().Find("HouseAd"), nullptr);
    EXPECT_TRUE(engine.Log().Contains("Interstitial ad full screen content closed."));
    // Two loads are expected in the whole log: one for the advert shown and one for its successor.
    std::vector<std::string> lines = engine.Log().InfoLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Loading the interstitial ad."), 2)
        << "the next advert loads after the close";
}

}  // namespace
