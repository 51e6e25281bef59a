#include <future>
#include <mutex>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sdk/WorkerThread.h"

namespace sdk {
namespace {

using ::testing::ElementsAre;

// Appends from the worker, read by the test after WaitIdle() or Shutdown().
struct RunLog {
    std::mutex mutex;
    std::vector<std::string> entries;
    void Add(std::string entry) {
        std::lock_guard lock(mutex);
        entries.push_back(std::move(entry));
    }
};

// Both kinds of worker: with a thread of its own, and running its tasks on the caller's thread
// when it is waited for (deterministic runs). They must behave alike.
class WorkerThreadTest : public ::testing::TestWithParam<bool> {};

TEST_P(WorkerThreadTest, TasksRunByDueTimeAndTiesInSchedulingOrderAndWaitIdleWaitsForAll) {
    WorkerThread worker(GetParam());
    RunLog log;
    // The worker is held until everything is scheduled, so that it cannot start on one task
    // before the next is in.
    std::promise<void> gate;
    worker.Schedule(0.0, [opened = gate.get_future().share()] { opened.wait(); });
    worker.Schedule(0.5, [&] { log.Add("later"); });
    worker.Schedule(0.0, [&] {
        log.Add("now 1");
        worker.Schedule(0.0, [&] { log.Add("scheduled by now 1"); });
    });
    worker.Schedule(0.0, [&] { log.Add("now 2"); });
    gate.set_value();
    worker.WaitIdle();
    EXPECT_THAT(log.entries, ElementsAre("now 1", "now 2", "scheduled by now 1", "later"));
}

TEST_P(WorkerThreadTest, ShutdownDropsTasksScheduledForLaterAndRefusesNewOnes) {
    WorkerThread worker(GetParam());
    RunLog log;
    worker.Schedule(3600.0, [&] { log.Add("in an hour"); });
    worker.Schedule(0.0, [&] { log.Add("due"); });
    worker.Shutdown();
    worker.Schedule(0.0, [&] { log.Add("after shutdown"); });
    worker.WaitIdle();  // returns at once after shutdown
    worker.Shutdown();  // idempotent
    EXPECT_THAT(log.entries, ElementsAre("due"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, WorkerThreadTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& kind) {
                             return kind.param ? "OwnThread" : "CallersThread";
                         });

}  // namespace
}  // namespace sdk
