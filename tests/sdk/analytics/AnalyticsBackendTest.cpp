/*
 * Runs the analytics calls against real files in a temporary folder and checks both what reaches
 * the event file and what callers are told. A request is worked off in the background and its
 * answer comes back through a main-thread queue, so most tests call Settle before they look at a
 * result or at the file. Start builds a back end with zero delays and puts it behind the static
 * entry points. Calling it twice in one test opens the same data folder again, which is how a
 * second run of the program is played.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "sdk/MainThreadQueue.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/analytics/AnalyticsBackend.h"
#include "sdk/analytics/AnalyticsSetup.h"
#include "sdk/support/TempDirectory.h"

namespace sdk::analytics {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class AnalyticsBackendTest : public ::testing::Test {
protected:
    // The static entry points let go of the back end first, so no call made through them can reach
    // it while it shuts down. backend_ is still null in a test that never created one.
    void TearDown() override {
        AnalyticsSetup::SetBackend(nullptr);
        if (backend_)
            backend_->Shutdown();
    }

    // A back end with no delays over this test's own folder.
    void Start(AnalyticsMode mode = AnalyticsMode::On) {
        AnalyticsSettings settings;
        settings.mode = mode;
        settings.dataDirectory = folder_.Path() / "data";
        settings.initializeDelaySeconds = 0.0;
        settings.consentCheckDelaySeconds = 0.0;
        settings.requiredConsents = {"pipl"};
        // The callback captures the fixture, and diagnostics_ is destroyed before backend_, so
        // TearDown has to shut the back end down while the vector still exists.
        settings.onDiagnostic = [this](const std::string& line) { diagnostics_.push_back(line); };
        // Every Start in a test uses the same data folder, so the earlier back end must be
        // finished with the event file before the next one is created over it.
        if (backend_)
            backend_->Shutdown();
        backend_ = AnalyticsBackend::Create(settings, queue_);
        AnalyticsSetup::SetBackend(backend_);
    }

    // Callbacks run by a drain may hand the back end new work, so waiting and draining repeat
    // until a drain reports that it ran nothing.
    void Settle() {
        do {
            backend_->WaitIdle();
        } while (queue_.Drain() > 0);
    }

    // Every line of the event queue, parsed with its keys in file order.
    std::vector<nlohmann::ordered_json> Events() {
        std::vector<nlohmann::ordered_json> events;
        // When no file exists yet the stream fails at once and the result is simply empty, which
        // the tests use to show that nothing was written.
        std::ifstream in(backend_->EventFilePath());
        // A line that isn't valid JSON makes parse throw and so fails the test; a half-written
        // line can't slip through unnoticed.
        for (std::string line; std::getline(in, line);)
            events.push_back(nlohmann::ordered_json::parse(line));
        return events;
    }

    // Works on ordered_json because the default json type sorts its keys, which would hide the
    // order they have in the file.
    static std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
        std::vector<std::string> keys;
        for (const auto& item : object.items())
            keys.push_back(item.key());
        return keys;
    }

    // Members are destroyed in reverse order, so the queue and the folder go away only after
    // backend_ has been released.
    testing::TempDirectory folder_;
    MainThreadQueue queue_;
    std::shared_ptr<AnalyticsBackend> backend_;
    std::vector<std::string> diagnostics_;
};

TEST_F(AnalyticsBackendTest, EventsBeforeInitialisationAreKeptAndWrittenAfterItInOrder) {
    Start();
    Analytics::RecordEvent(
        "levelCompleted",
        {{"levelNumber", 3}, {"characterName", std::string("Grandpa")}, {"retryCount", 2}});
    Analytics::RecordEvent("changePlayer", {{"characterName", std::string("Dog")}});
    // Everything has been given the chance to run here, so an empty file means the events are held
    // back until a start succeeds, not merely late.
    Settle();
    EXPECT_THAT(Events(), IsEmpty());

    AsyncResult<> started =
        AnalyticsSetup::Initialize(AnalyticsOptions().SetEnvironment("staging"));
    // Recorded while the start may or may not have completed on the worker: order holds either way.
    Analytics::RecordEvent("changePlayer", {{"characterName", std::string("James")}});
    Settle();
    ASSERT_TRUE(started.Succeeded());
    Analytics::RecordEvent("levelCompleted", {{"retryCount", 0}, {"levelNumber", 4}});
    Settle();

    std::vector<nlohmann::ordered_json> events = Events();
    ASSERT_EQ(events.size(), 4u);
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_THAT(Keys(events[i]), ElementsAre("v", "seq", "time", "env", "event", "params"));
        EXPECT_EQ(events[i]["v"], 1);
        // Numbers begin at 1 and follow recording order, so the two events held from before the
        // start get 1 and 2.
        EXPECT_EQ(events[i]["seq"], i + 1);
        EXPECT_EQ(events[i]["env"], "staging");
    }
    EXPECT_EQ(events[0]["event"], "levelCompleted");
    EXPECT_THAT(Keys(events[0]["params"]),
                ElementsAre("levelNumber", "characterName", "retryCount"));
    EXPECT_EQ(events[0]["params"]["levelNumber"], 3);
    EXPECT_EQ(events[0]["params"]["characterName"], "Grandpa");
    EXPECT_EQ(events[0]["params"]["retryCount"], 2);
    EXPECT_EQ(events[1]["params"]["characterName"], "Dog");
    EXPECT_EQ(events[2]["params"]["characterName"], "James");
    // Parameters keep the order of the call. The first levelCompleted has levelNumber first, this
    // one retryCount, so neither sorting nor a fixed order per event would pass.
    EXPECT_THAT(Keys(events[3]["params"]), ElementsAre("retryCount", "levelNumber"));
    // Equality is allowed because events recorded close together can carry the same time.
    EXPECT_LE(events[0]["time"].get<std::int64_t>(), events[3]["time"].get<std::int64_t>());
    EXPECT_THAT(diagnostics_, IsEmpty());
}

TEST_F(AnalyticsBackendTest, AnswersArriveOnlyWhenTheMainQueueDrains) {
    Start();
    AsyncResult<> started = backend_->Initialize(AnalyticsOptions());
    // The background work is finished at this point, yet the result must still read as not done:
    // only the drain on this thread completes it.
    backend_->WaitIdle();
    EXPECT_FALSE(started.IsDone());
    queue_.Drain();
    EXPECT_TRUE(started.Succeeded());

    AsyncResult<std::vector<std::string>> consents = backend_->CheckConsents();
    backend_->WaitIdle();
    EXPECT_FALSE(consents.IsDone());
    queue_.Drain();
    ASSERT_TRUE(consents.Succeeded());
    EXPECT_THAT(consents.Value(), ElementsAre("pipl"));
}

TEST_F(AnalyticsBackendTest, EachFailureComesWithAKindTheCallerCanTellApart) {
    struct Case {
        const char* name;
        AnalyticsMode mode;
        bool startSucceeds;
        std::optional<FailureKind> consentFailure;
    };
    // In the last case the two calls fail differently: the start reports Initialization, and the
    // consent check after it reports NotInitialized because there is no successful start to build
    // on.
    const Case cases[] = {
        {"on", AnalyticsMode::On, true, std::nullopt},
        {"fail-consent", AnalyticsMode::FailConsentCheck, true, FailureKind::ConsentCheck},
        {"fail-init", AnalyticsMode::FailInitialization, false, FailureKind::NotInitialized},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the back end of the previous case, so each mode begins uninitialised.
        Start(c.mode);
        AsyncResult<> started = AnalyticsSetup::Initialize(AnalyticsOptions());
        Settle();
        ASSERT_TRUE(started.IsDone());
        EXPECT_EQ(started.Succeeded(), c.startSucceeds);
        if (!c.startSucceeds) {
            EXPECT_EQ(started.Error().kind, FailureKind::Initialization);
        }

        AsyncResult<std::vector<std::string>> consents = Analytics::CheckConsents();
        Settle();
        ASSERT_TRUE(consents.IsDone());
        if (c.consentFailure) {
            ASSERT_TRUE(consents.Failed());
            EXPECT_EQ(consents.Error().kind, *c.consentFailure);
            EXPECT_FALSE(consents.Error().message.empty());
        } else {
            EXPECT_TRUE(consents.Succeeded());
        }
    }
}

// A refused start must leave the back end ready for another try, with the events recorded so far
// still waiting.
TEST_F(AnalyticsBackendTest, ABadEnvironmentNameFailsTheStartNamingItAndKeepsTheEvents) {
    Start();
    Analytics::RecordEvent("changePlayer", {{"characterName", std::string("Grandma")}});
    AsyncResult<> bad =
        AnalyticsSetup::Initialize(AnalyticsOptions().SetEnvironment("Prod uction"));
    Settle();
    ASSERT_TRUE(bad.Failed());
    EXPECT_EQ(bad.Error().kind, FailureKind::Initialization);
    EXPECT_THAT(bad.Error().message, HasSubstr("'Prod uction'"));
    EXPECT_FALSE(backend_->IsInitialized());

    AsyncResult<> good = AnalyticsSetup::Initialize(AnalyticsOptions());
    Settle();
    EXPECT_TRUE(good.Succeeded());
    std::vector<nlohmann::ordered_json> events = Events();
    ASSERT_EQ(events.size(), 1u);
    // The event was recorded before either start, so its environment comes from the start that
    // succeeded; default options give production.
    EXPECT_EQ(events[0]["env"], "production");
    EXPECT_EQ(events[0]["params"]["characterName"], "Grandma");
}

TEST_F(AnalyticsBackendTest, EveryParameterTypeIsWrittenAsItsJsonValue) {
    Start();
    backend_->Initialize(AnalyticsOptions());
    Settle();
    // The long value needs more than 32 bits, so a narrowing on the way would show. 0.5 and 0.25
    // are exact in binary, which lets the checks below compare for equality. The bytes of the last
    // value can't occur in UTF-8, and the JSON library's default dump throws on such text.
    Analytics::RecordEvent("types", {{"int", std::int32_t{-7}},
                                     {"long", std::int64_t{1} << 40},
                                     {"float", 0.5f},
                                     {"double", 0.25},
                                     {"text", "Dog"},
                                     {"bool", true},
                                     {"broken text", std::string("\xff\xfe")}});
    Settle();
    std::vector<nlohmann::ordered_json> events = Events();
    ASSERT_EQ(events.size(), 1u);
    const nlohmann::ordered_json& params = events[0]["params"];
    EXPECT_EQ(params["int"], -7);
    EXPECT_EQ(params["long"], std::int64_t{1} << 40);
    EXPECT_EQ(params["float"], 0.5);
    EXPECT_EQ(params["double"], 0.25);
    EXPECT_EQ(params["text"], "Dog");
    EXPECT_EQ(params["bool"], true);
    EXPECT_TRUE(params["broken text"].is_string());  // replaced, not refused
}

TEST_F(AnalyticsBackendTest, ADamagedQueueFileDoesNotStopNewEventsAndItsSequenceGoesOn) {
    std::filesystem::create_directories(folder_.Path() / "data");
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before Start. Folder and name must match what the back end opens, or it would begin a new
    // file.
    std::ofstream(folder_.Path() / "data" / "analytics-events.jsonl")
        << R"({"v":1,"seq":41,"env":"production","event":"changePlayer","params":{}})"
        << "\n"
        << R"({"v":1,"seq":42,"env":"produ)";
    Start();
    backend_->Initialize(AnalyticsOptions());
    Analytics::RecordEvent("changePlayer", {{"characterName", std::string("Dog")}});
    Settle();

    std::vector<nlohmann::ordered_json> events = Events();
    ASSERT_EQ(events.size(), 2u);
    // The cut line claimed 42 but doesn't count. The last whole line has 41, so the new event
    // takes 42 itself.
    EXPECT_EQ(events[1]["seq"], 42);
    EXPECT_EQ(events[1]["params"]["characterName"], "Dog");
    ASSERT_EQ(diagnostics_.size(), 1u);
    EXPECT_THAT(diagnostics_[0], HasSubstr("analytics-events.jsonl:2: unterminated last line"));
}

TEST_F(AnalyticsBackendTest, ShutdownWritesWhatIsQueuedAndTheNextRunContinuesTheSequence) {
    Start();
    backend_->Initialize(AnalyticsOptions());
    Settle();
    for (int i = 0; i < 50; ++i)
        Analytics::RecordEvent("tick", {{"i", i}});
    // No Settle comes before this, so Shutdown itself has to write whatever is still queued.
    backend_->Shutdown();
    // Recorded too late: the count below stays at 50.
    Analytics::RecordEvent("after shutdown", {});
    EXPECT_EQ(Events().size(), 50u);

    Start();
    backend_->Initialize(AnalyticsOptions());
    Analytics::RecordEvent("next run", {});
    Settle();
    std::vector<nlohmann::ordered_json> events = Events();
    ASSERT_EQ(events.size(), 51u);
    EXPECT_EQ(events[49]["params"]["i"], 49);
    EXPECT_EQ(events[50]["event"], "next run");
    // The new back end finds 50 as the last number in the file and goes on from there.
    EXPECT_EQ(events[50]["seq"], 51);
}

TEST_F(AnalyticsBackendTest, TheQueueFileStaysUnderItsCapThroughTheService) {
    // Uses its own settings for a small cap and calls the back end directly; it is never installed
    // behind the static entry points.
    AnalyticsSettings settings;
    settings.dataDirectory = folder_.Path();
    settings.initializeDelaySeconds = 0.0;
    settings.capBytes = 4096;
    backend_ = AnalyticsBackend::Create(settings, queue_);
    backend_->Initialize(AnalyticsOptions());
    for (int i = 0; i < 500; ++i)
        backend_->RecordEvent("levelCompleted", {{"levelNumber", i}, {"retryCount", 0}});
    Settle();
    EXPECT_LE(std::filesystem::file_size(backend_->EventFilePath()), 4096u);
    std::vector<nlohmann::ordered_json> events = Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["seq"], 500);
    // Holds only if no number is missing between first and last. With 40 lines left, the first
    // must be 461, since 461 + 40 - 1 = 500.
    EXPECT_EQ(events.front()["seq"].get<int>() + static_cast<int>(events.size()) - 1, 500);
}

TEST_F(AnalyticsBackendTest, WithoutABackEndCallsFailAsNotConfigured) {
    AsyncResult<> started = AnalyticsSetup::Initialize(AnalyticsOptions());
    AsyncResult<std::vector<std::string>> consents = Analytics::CheckConsents();
    // With no back end there is no fixture queue involved; the failures are delivered through the
    // shared queue, which has to be drained instead of queue_.
    MainThreadQueue::Instance().Drain();
    ASSERT_TRUE(started.Failed());
    EXPECT_EQ(started.Error().kind, FailureKind::NotConfigured);
    ASSERT_TRUE(consents.Failed());
    EXPECT_EQ(consents.Error().kind, FailureKind::NotConfigured);
}

}  // namespace
}  // namespace sdk::analytics
