#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/AsyncResult.h"
#include "sdk/WorkerThread.h"
#include "sdk/analytics/AnalyticsOptions.h"
#include "sdk/analytics/AnalyticsSettings.h"
#include "sdk/analytics/EventParameter.h"

namespace sdk {
class MainThreadLink;
class MainThreadQueue;
}  // namespace sdk

namespace sdk::analytics {

class EventFile;

// The local analytics service behind AnalyticsSetup and Analytics. It answers
// initialisation and the consent check after the delays in its settings (as AnalyticsSettings::mode
// says), and appends recorded events to the event queue file (see EventFile) on its worker thread.
// Answers reach the game through a MainThreadQueue.
//
// Each line of the queue is one object, keys in this order: "v" (format version, 1), "seq" (1, 2,
// ... continuing across runs), "time" (milliseconds since 1970 UTC, when the event was recorded),
// "env" (the environment name), "event" (its name) and "params" (an object, parameters in the
// order given; a repeated name keeps its first place and its last value).
//
// Events recorded before initialisation completes are kept in memory (at most maxPendingEvents)
// and written, in order and under the environment name, once it completes; if it fails they stay
// in memory for a later successful Initialize, and are lost at shutdown.
class AnalyticsBackend : public std::enable_shared_from_this<AnalyticsBackend> {
public:
    // A running service; opens (and repairs) the event queue file on its worker. `queue` receives
    // every answer and diagnostic and must outlive Shutdown().
    static std::shared_ptr<AnalyticsBackend> Create(AnalyticsSettings settings,
                                                    MainThreadQueue& queue);

    AnalyticsBackend(const AnalyticsBackend&) = delete;
    AnalyticsBackend& operator=(const AnalyticsBackend&) = delete;
    // Shuts down (see Shutdown()).
    ~AnalyticsBackend();

    // The settings the service was created with.
    const AnalyticsSettings& Settings() const { return settings_; }

    // The event queue file: dataDirectory / eventFileName.
    std::filesystem::path EventFilePath() const;

    // Starts the services for options.EnvironmentName(). Fails with FailureKind::Initialization
    // for a bad environment name or in "fail-init" mode. While one start is under way, returns
    // that one's handle; once started, succeeds at the next drain. Main thread.
    AsyncResult<> Initialize(const AnalyticsOptions& options);

    // True once initialisation has completed successfully. Any thread.
    bool IsInitialized() const;

    // Answers the identifiers of the consents the player's region requires (see
    // AnalyticsSettings::requiredConsents). Fails with FailureKind::ConsentCheck in "fail-consent"
    // mode, and with FailureKind::NotInitialized before initialisation has completed. Main thread.
    AsyncResult<std::vector<std::string>> CheckConsents();

    // Queues the event `name` with `parameters` (see the class comment for what happens before
    // initialisation). An event without a name is dropped and reported. Any thread.
    void RecordEvent(std::string name, EventParameters parameters);

    // Blocks until the worker has nothing waiting or running (delays included), so that a test can
    // then drain the queue and read the file. Not from inside a callback.
    void WaitIdle();

    // Writes what is already queued for the file, then stops: nothing more is recorded and no
    // answer or diagnostic fires afterwards, and the worker thread is joined. Idempotent. Main
    // thread.
    void Shutdown();

private:
    enum class State { NotStarted, Initializing, Ready, Failed };

    struct PendingEvent {
        std::string name;
        EventParameters parameters;
        std::int64_t timeMilliseconds = 0;
    };

    AnalyticsBackend(AnalyticsSettings settings, MainThreadQueue& queue);

    void Report(std::string message);
    void CompleteInitialization(const std::string& environment, AsyncResult<> result);
    // Worker only.
    void Write(const PendingEvent& event, const std::string& environment);
    bool EnsureFileOpen();

    AnalyticsSettings settings_;
    std::shared_ptr<MainThreadLink> link_;

    mutable std::mutex mutex_;  // guards the members down to the worker's own
    State state_ = State::NotStarted;
    bool stopped_ = false;
    std::string environment_;
    std::deque<PendingEvent> pending_;
    std::size_t droppedPending_ = 0;
    AsyncResult<> initialization_;  // completed on the main thread only

    std::unique_ptr<EventFile> file_;  // worker only
    std::int64_t nextSequence_ = 1;    // worker only

    WorkerThread worker_;  // last: joined before the state above goes away
};

}  // namespace sdk::analytics
