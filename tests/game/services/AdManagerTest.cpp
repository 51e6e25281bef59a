/*
 * Drives the advert manager through a boot scene with a chosen ad network mode and judges it
 * mainly by the lines it logs. Each test calls Boot first, which creates the engine and fills in
 * the manager pointer; requests then go to ShowAd, and a few frames let the results arrive. The
 * time between requests comes from a clock that the fixture sets, so waits of minutes cost no real
 * time.
 */
#include <chrono>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/services/AdManager.h"
#include "game/support/GameTestEngine.h"
#include "sdk/ads/Interstitial.h"

namespace {

game::ServiceOptions AdsOptions(sdk::ads::AdNetworkMode mode) {
    game::ServiceOptions options;
    options.ads = mode;
    return options;
}

using std::chrono::seconds;

constexpr const char* kBoot = R"({"objects": [
    {"name": "Ads", "components": [{"type": "AdManager", "settings": "data/ads"}]}]})";

class AdManagerTest : public ::testing::Test {
protected:
    // The clock is overridden before the scene loads, so the manager starts on the fixture's time.
    // The instance is read last because the scene creates it.
    void Boot(sdk::ads::AdNetworkMode mode) {
        engine = std::make_unique<test::GameTestEngine>(AdsOptions(mode));
        engine::Time::SetLocalClockOverride(clock);
        ASSERT_TRUE(engine->LoadScene(kBoot, "Boot"));
        engine->RunFrames(3);  // initialise, then load
        manager = game::AdManager::instance();
        ASSERT_NE(manager, nullptr);
    }
    void AdvanceClock(int secondsForward) {
        clock += seconds(secondsForward);
        engine::Time::SetLocalClockOverride(clock);
    }
    std::vector<std::string> LinesSinceClear() {
        std::vector<std::string> lines = engine->Log().AllLines();
        engine->Log().Clear();
        return lines;
    }

    std::chrono::system_clock::time_point clock{std::chrono::hours(24 * 365 * 50)};
    std::unique_ptr<test::GameTestEngine> engine;
    // Not owned; null until Boot has run.
    game::AdManager* manager = nullptr;
};

TEST_F(AdManagerTest, LoadsAtStartShowsOnRequestAndLoadsTheNextAfterClosing) {
    Boot(sdk::ads::AdNetworkMode::Fill);
    std::vector<std::string> boot = LinesSinceClear();
    ASSERT_EQ(boot.size(), 4u);
    EXPECT_EQ(boot[0], "AdManager: Awake: ZORVA_ANDROID || ZORVA_IOS");
    EXPECT_EQ(boot[1], "AdManager: Start");
    EXPECT_EQ(boot[2], "Loading the interstitial ad.");
    EXPECT_TRUE(boot[3].starts_with("Interstitial ad loaded with response : ")) << boot[3];
    EXPECT_EQ(manager->adUnitId, "house/interstitial/live") << "the live unit";

    // Kept before the show because the manager holds a different advert once this one closes.
    auto shown = manager->interstitialAd;
    manager->ShowAd();
    engine->RunFrames(3);
    std::vector<std::string> show = LinesSinceClear();
    ASSERT_GE(show.size(), 8u);
    EXPECT_EQ(
        std::vector<std::string>(show.begin(), show.begin() + 7),
        (std::vector<std::string>{
            "ShowAd", "Showing interstitial ad.", "Interstitial ad full screen content opened.",
            "Interstitial ad recorded an impression.", "Interstitial ad paid 0 USD.",
            "Interstitial ad full screen content closed.", "Loading the interstitial ad."}));
    EXPECT_FALSE(shown->CanShow()) << "the shown advert was destroyed before the next load";
    EXPECT_NE(manager->interstitialAd, shown);
}

// The pause is 150 seconds with a strict comparison: 149 is refused, 150 passes. Refused requests
// do not restart it, or the one a second later would be refused too. Setting the clock back 1000
// seconds makes the elapsed time -1000, which is refused; adding 1149 brings it to 149, still
// refused, and one more second passes.
TEST_F(AdManagerTest, AtMostOneShowAttemptEvery150SecondsEvenWithoutAnAdvert) {
    Boot(sdk::ads::AdNetworkMode::Fill);
    auto attempt = [&] {
        engine->Log().Clear();
        manager->ShowAd();
        engine->RunFrames(3);
        std::vector<std::string> lines = engine->Log().AllLines();
        // The first line is the ShowAd entry itself, so the outcome is the second; an empty string
        // means there was none.
        return lines.size() > 1 ? lines[1] : std::string();
    };
    const std::string kInterval = "(DateTime.Now - lastAdTime).TotalSeconds < adDowntime)";
    EXPECT_EQ(attempt(), "Showing interstitial ad.") << "the first request of a run passes";
    AdvanceClock(149);
    EXPECT_EQ(attempt(), kInterval);
    AdvanceClock(1);
    EXPECT_EQ(attempt(), "Showing interstitial ad.");
    AdvanceClock(-1000);  // the device clock was set back
    EXPECT_EQ(attempt(), kInterval);
    AdvanceClock(1000 + 149);
    EXPECT_EQ(attempt(), kInterval);
    AdvanceClock(1);
    EXPECT_EQ(attempt(), "Showing interstitial ad.");
}

TEST_F(AdManagerTest, FailedLoadIsLoggedOnceAndLeavesEveryLaterRequestWithoutAnAdvert) {
    Boot(sdk::ads::AdNetworkMode::FailLoad);
    std::vector<std::string> errors = engine->Log().ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("interstitial ad failed to load an ad with error : "));
    engine->Log().Clear();
    manager->ShowAd();
    engine->RunFrames(3);
    EXPECT_EQ(engine->Log().ErrorLines(),
              (std::vector<std::string>{"Interstitial ad is not ready yet."}));
    manager->ShowAd();  // the attempt without an advert still started the pause
    EXPECT_EQ(engine->Log().InfoLines().back(),
              "(DateTime.Now - lastAdTime).TotalSeconds < adDowntime)");
    // 200 seconds is past the pause, so this request reaches the advert check again.
    AdvanceClock(200);
    manager->ShowAd();
    engine->RunFrames(3);
    EXPECT_EQ(engine->Log().ErrorLines().back(), "Interstitial ad is not ready yet.");
    EXPECT_FALSE(engine->Log().Contains("Loading the interstitial ad.")) << "no second load";
}

TEST_F(AdManagerTest, FailureToOpenIsLoggedAndTheNextAdvertLoads) {
    Boot(sdk::ads::AdNetworkMode::FailOpen);
    engine->Log().Clear();
    manager->ShowAd();
    engine->RunFrames(3);
    std::vector<std::string> errors = engine->Log().ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(
        errors[0].starts_with("Interstitial ad failed to open full screen content with error : "));
    // The log was cleared after the boot load, so this line belongs to the load that follows the
    // failure.
    EXPECT_TRUE(engine->Log().Contains("Loading the interstitial ad."));
    EXPECT_NE(manager->interstitialAd, nullptr);
}

TEST_F(AdManagerTest, LoadingTheBootSceneAgainLeavesExactlyOneManager) {
    Boot(sdk::ads::AdNetworkMode::Fill);
    ASSERT_TRUE(engine->LoadScene(kBoot, "Boot"));
    engine->RunFrames(2);
    // The boot scene brings a second manager, and the one from the first load has to be the
    // survivor.
    EXPECT_EQ(engine->World().FindAll<game::AdManager>().size(), 1u);
    EXPECT_EQ(game::AdManager::instance(), manager);
}

}  // namespace
