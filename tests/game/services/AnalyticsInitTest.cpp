/*
 * Boots a one-object scene whose AnalyticsInit component starts the analytics service, then checks
 * what reaches the engine log and the event file. The mode put into the service options picks a
 * normal start, a failed consent check or a failed initialization. Each test loads the scene and
 * then runs frames, because the services answer in the frame after a request and the start-up
 * needs several of them to finish.
 */
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "game/support/GameTestEngine.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/analytics/AnalyticsBackend.h"
#include "support/FileText.h"

namespace {

game::ServiceOptions AnalyticsOptions(sdk::analytics::AnalyticsMode mode) {
    game::ServiceOptions options;
    options.analytics = mode;
    return options;
}

using sdk::analytics::AnalyticsMode;

constexpr const char* kBoot = R"({"objects": [
    {"name": "Analytics", "components": [{"type": "AnalyticsInit"}]}]})";

TEST(AnalyticsInitTest, StartsInProductionAndKeepsEventsRecordedBeforeItFinished) {
    test::GameTestEngine engine;
    // Recorded before a scene is loaded, so the event has to be held until the start-up is done.
    sdk::analytics::Analytics::RecordEvent(
        "levelCompleted",
        {{"levelNumber", 1}, {"characterName", std::string("James")}, {"retryCount", 0}});
    ASSERT_TRUE(engine.LoadScene(kBoot, "Boot"));
    engine.RunFrames(5);
    EXPECT_EQ(engine.Log().AllLines(), (std::vector<std::string>{"Environment = production"}));
    // The file is read only once the service is idle, or the event might not be written yet.
    engine.Services().Analytics().WaitIdle();
    std::string queue = test::FileText(engine.Services().Analytics().EventFilePath().string());
    EXPECT_NE(queue.find("\"env\":\"production\""), std::string::npos) << queue;
    EXPECT_NE(queue.find("\"levelNumber\":1,\"characterName\":\"James\",\"retryCount\":0"),
              std::string::npos)
        << queue;
}

TEST(AnalyticsInitTest, ConsentCheckFailureIsSilentAndOtherFailuresReachTheLog) {
    {
        test::GameTestEngine engine(AnalyticsOptions(AnalyticsMode::FailConsentCheck));
        ASSERT_TRUE(engine.LoadScene(kBoot, "Boot"));
        engine.RunFrames(5);
        EXPECT_EQ(engine.Log().AllLines(), (std::vector<std::string>{"Environment = production"}));
    }
    test::GameTestEngine engine(AnalyticsOptions(AnalyticsMode::FailInitialization));
    ASSERT_TRUE(engine.LoadScene(kBoot, "Boot"));
    engine.RunFrames(5);
    std::vector<std::string> errors = engine.Log().ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("Unhandled exception in routine of Analytics: "))
        << errors[0];
}

TEST(AnalyticsInitTest, StartUpFinishesAfterItsSceneHasGone) {
    test::GameTestEngine engine(AnalyticsOptions(AnalyticsMode::FailInitialization));
    ASSERT_TRUE(engine.LoadScene(kBoot, "Boot"));
    // One frame lets the start-up begin, while its failure is still to come when the next scene
    // replaces this one.
    engine.RunFrames(1);
    // The boot opens a level before the service has answered.
    ASSERT_TRUE(engine.LoadScene(R"({"objects": [{"name": "Level"}]})", "Level1"));
    engine.RunFrames(5);
    std::vector<std::string> errors = engine.Log().ErrorLines();
    ASSERT_EQ(errors.size(), 1u) << "the start-up ran on and reported its failure";
    // A later scene's copy does not start the service a second time.
    ASSERT_TRUE(engine.LoadScene(kBoot, "Boot"));
    // In this mode a second start would fail too and add a second error line, so a count still at
    // one shows there was none.
    engine.RunFrames(5);
    EXPECT_EQ(engine.Log().ErrorLines().size(), 1u);
}

}  // namespace
