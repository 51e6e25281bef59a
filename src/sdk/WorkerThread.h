#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace sdk {

// One background thread that runs tasks at or after their due time: the services' stand-in for
// network round trips and the writer of local files. Tasks due at the same moment run in the
// order they were scheduled. Tasks run on the worker thread and must not throw.
class WorkerThread {
public:
    // Starts the worker thread, idle.
    WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    // Shuts down (see Shutdown()).
    ~WorkerThread();

    // Runs `task` on the worker once `delaySeconds` (seconds, 0 or more) have passed. Any thread,
    // the worker included. Dropped once Shutdown() has begun.
    void Schedule(double delaySeconds, std::function<void()> task);

    // Blocks until no task is waiting or running, including tasks scheduled for later and tasks
    // that running tasks schedule; returns at once after Shutdown(). Any thread but the worker.
    void WaitIdle();

    // Runs the tasks already due, drops those scheduled for later and joins the thread.
    // Idempotent. Any thread but the worker.
    void Shutdown();

private:
    using Clock = std::chrono::steady_clock;

    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    // A multimap keeps tasks with equal due times in insertion order.
    std::multimap<Clock::time_point, std::function<void()>> tasks_;
    bool running_ = false;
    bool stopping_ = false;
    bool finished_ = false;
    std::thread thread_;  // last: starts once the state above exists
};

}  // namespace sdk
