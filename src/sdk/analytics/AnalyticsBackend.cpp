/*
 * Decides under mutex_ what the current state allows and hands the slow work to worker tasks.
 * Initialize moves the state to Initializing and schedules CompleteInitialization, which settles
 * it as Ready or Failed. Events recorded before Ready wait in pending_ and are written out by that
 * task; later ones are scheduled directly. The file and the sequence number belong to the worker
 * tasks, so they have no lock. Answers and diagnostics travel back through link_.
 */
#include "sdk/analytics/AnalyticsBackend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <type_traits>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "sdk/MainThreadLink.h"
#include "sdk/MainThreadQueue.h"
#include "sdk/analytics/EventFile.h"

namespace sdk::analytics {

namespace {

constexpr int kFormatVersion = 1;
constexpr std::size_t kLongestEnvironmentName = 30;

// Empty when `name` is a valid environment name, otherwise why it is not.
std::string CheckEnvironmentName(const std::string& name) {
    if (name.empty())
        return "analytics: the environment name is empty";
    bool valid =
        name.size() <= kLongestEnvironmentName && std::all_of(name.begin(), name.end(), [](char c) {
            // Plain ranges keep the locale out of it: "qa-2" passes, while "Prod", "a.b" and
            // non-ASCII letters are refused.
            return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        });
    if (valid)
        return {};
    return "analytics: bad environment name '" + name + "' (1 to 30 of a-z, 0-9, '-' and '_')";
}

// Wall-clock time, which can step backwards when the system clock is set; "seq" is what carries
// the order of events.
std::int64_t NowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

nlohmann::ordered_json ToJson(const EventValue& value) {
    return std::visit(
        [](const auto& held) -> nlohmann::ordered_json {
            using Held = std::decay_t<decltype(held)>;
            // A float goes out as the double it converts to exactly.
            if constexpr (std::is_same_v<Held, float>) {
                return static_cast<double>(held);
            } else {
                return held;
            }
        },
        value);
}

}  // namespace

std::shared_ptr<AnalyticsBackend> AnalyticsBackend::Create(AnalyticsSettings settings,
                                                           MainThreadQueue& queue) {
    std::shared_ptr<AnalyticsBackend> backend(new AnalyticsBackend(std::move(settings), queue));
    // The task holds a raw pointer on purpose: a shared one could make the worker the last owner,
    // and the destructor would then try to join the worker from itself. The raw pointer stays
    // valid because the destructor stops the worker before any member goes away.
    backend->worker_.Schedule(0.0, [raw = backend.get()] { raw->EnsureFileOpen(); });
    return backend;
}

AnalyticsBackend::AnalyticsBackend(AnalyticsSettings settings, MainThreadQueue& queue)
    : settings_(std::move(settings)),
      link_(MainThreadLink::Create(queue)),
      worker_(settings_.workerThread) {}

AnalyticsBackend::~AnalyticsBackend() {
    Shutdown();
}

std::filesystem::path AnalyticsBackend::EventFilePath() const {
    return settings_.dataDirectory / settings_.eventFileName;
}

void AnalyticsBackend::Report(std::string message) {
    // The sink is copied into the task, so nothing in it refers back to this object when it runs
    // on the main thread.
    link_->Post([sink = settings_.onDiagnostic, line = std::move(message)] {
        if (sink) {
            sink(line);
        } else {
            std::fprintf(stderr, "%s\n", line.c_str());
        }
    });
}

AsyncResult<> AnalyticsBackend::Initialize(const AnalyticsOptions& options) {
    AsyncResult<> result;
    std::string environment = options.EnvironmentName();
    std::string problem = CheckEnvironmentName(environment);
    std::lock_guard lock(mutex_);
    // After Shutdown the handle goes back without ever being completed, in keeping with the
    // promise that no answer fires any more.
    if (stopped_)
        return result;
    // The state is looked at before the name's problem. Once a start is under way or done, a
    // further call's environment name has no effect, good or bad: the first one stays in use.
    if (state_ == State::Ready) {
        link_->Post([result] { result.Resolve(); });
        return result;
    }
    if (state_ == State::Initializing)
        return initialization_;
    if (!problem.empty()) {
        link_->Post([result, problem] { result.Reject({FailureKind::Initialization, problem}); });
        return result;
    }
    // Reached from NotStarted and from Failed alike, so a failed start can be tried again. A bad
    // name returned above without touching the state.
    state_ = State::Initializing;
    initialization_ = result;
    worker_.Schedule(settings_.initializeDelaySeconds,
                     [this, environment, result] { CompleteInitialization(environment, result); });
    return result;
}

void AnalyticsBackend::CompleteInitialization(const std::string& environment,
                                              AsyncResult<> result) {
    std::deque<PendingEvent> waiting;
    {
        std::lock_guard lock(mutex_);
        // The failing branch leaves pending_ as it is, which is what lets a later start still
        // write those events.
        if (settings_.mode == AnalyticsMode::FailInitialization) {
            state_ = State::Failed;
            link_->Post([result] {
                result.Reject({FailureKind::Initialization,
                               "analytics: the services refused to start (--analytics fail-init)"});
            });
            return;
        }
        // The state change and the swap share one lock. An event recorded at the same moment
        // either reaches pending_ before the swap or finds Ready and is scheduled, so none is
        // stranded between the two.
        state_ = State::Ready;
        environment_ = environment;
        waiting.swap(pending_);
        link_->Post([result] { result.Resolve(); });
    }
    // Events recorded from now on are scheduled behind this task, so writing the waiting ones
    // here keeps the file in recording order.
    for (const PendingEvent& event : waiting)
        Write(event, environment);
}

bool AnalyticsBackend::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return state_ == State::Ready;
}

AsyncResult<std::vector<std::string>> AnalyticsBackend::CheckConsents() {
    AsyncResult<std::vector<std::string>> result;
    std::lock_guard lock(mutex_);
    if (stopped_)
        return result;
    // Judged when the call is made: a check asked for during Initializing is rejected, even if the
    // start completes before the rejection is drained.
    if (state_ != State::Ready) {
        link_->Post([result] {
            result.Reject({FailureKind::NotInitialized,
                           "analytics: the consent check needs the services started first"});
        });
        return result;
    }
    worker_.Schedule(settings_.consentCheckDelaySeconds, [this, result] {
        if (settings_.mode == AnalyticsMode::FailConsentCheck) {
            link_->Post([result] {
                result.Reject({FailureKind::ConsentCheck,
                               "analytics: the required-consent check could not be answered "
                               "(--analytics fail-consent)"});
            });
        } else {
            link_->Post(
                [result, consents = settings_.requiredConsents] { result.Resolve(consents); });
        }
    });
    return result;
}

void AnalyticsBackend::RecordEvent(std::string name, EventParameters parameters) {
    if (name.empty()) {
        Report("analytics: an event without a name was dropped");
        return;
    }
    // Stamped before any waiting, so an event held back until initialisation keeps the time it was
    // recorded.
    PendingEvent event{std::move(name), std::move(parameters), NowMilliseconds()};
    std::lock_guard lock(mutex_);
    if (stopped_)
        return;
    if (state_ == State::Ready) {
        // Scheduled while mutex_ is still held, so worker tasks queue up in the order the
        // recording threads took the lock. The environment is copied because Write runs without
        // that lock.
        worker_.Schedule(0.0, [this, event = std::move(event), environment = environment_] {
            Write(event, environment);
        });
        return;
    }
    // A limit of 0 counts as 1, so pop_front never meets an empty deque. With a limit of 3 and a,
    // b, c waiting, recording d drops a and leaves b, c, d.
    if (pending_.size() >= std::max<std::size_t>(settings_.maxPendingEvents, 1)) {
        pending_.pop_front();
        // Said once per run: the same cause would otherwise repeat on every event.
        if (droppedPending_++ == 0) {
            Report("analytics: more than " + std::to_string(settings_.maxPendingEvents) +
                   " events before initialisation; the oldest are being dropped");
        }
    }
    pending_.push_back(std::move(event));
}

bool AnalyticsBackend::EnsureFileOpen() {
    if (!file_) {
        file_ = std::make_unique<EventFile>(
            EventFilePath(), settings_.capBytes,
            [this](std::string message) { Report("analytics: " + std::move(message)); });
    }
    if (file_->IsOpen())
        return true;
    if (!file_->Open())
        return false;
    // A file whose highest number is 41 continues at 42, and an empty one starts at 1. The max
    // stops numbers already used in this run from coming back when a reopened file holds lower
    // ones.
    nextSequence_ = std::max(nextSequence_, file_->LastSequence() + 1);
    return true;
}

void AnalyticsBackend::Write(const PendingEvent& event, const std::string& environment) {
    // Opened first: a file that becomes readable only now still sets where the sequence goes on.
    if (!EnsureFileOpen())
        return;
    nlohmann::ordered_json line;
    line["v"] = kFormatVersion;
    // Advanced below only when Append succeeds, so an event the file refuses does not use up a
    // number.
    line["seq"] = nextSequence_;
    line["time"] = event.timeMilliseconds;
    line["env"] = environment;
    line["event"] = event.name;
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (const EventParameter& parameter : event.parameters)
        parameters[parameter.name] = ToJson(parameter.value);
    line["params"] = std::move(parameters);
    // Text that is not UTF-8 is written with replacement characters rather than refused.
    if (file_->Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)))
        ++nextSequence_;
}

void AnalyticsBackend::WaitIdle() {
    worker_.WaitIdle();
}

void AnalyticsBackend::Shutdown() {
    {
        // The lock is released before the worker is joined: CompleteInitialization takes mutex_ on
        // the worker, and holding it here would deadlock.
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    // Closed before the join, so tasks that still finish writing can no longer deliver answers.
    // The file goes last, once no worker task can be using it.
    link_->Close();
    worker_.Shutdown();
    file_.reset();
}

}  // namespace sdk::analytics
