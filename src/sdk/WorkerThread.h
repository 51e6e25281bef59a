#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

// A build without threads (the browser's single-threaded one) runs the worker's tasks on the main
// thread instead, from the browser's event loop between frames.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define SDK_WORKER_ON_MAIN_THREAD 1
#else
#define SDK_WORKER_ON_MAIN_THREAD 0
#endif

namespace sdk {

// One background thread that runs tasks at or after their due time: the services' stand-in for
// network round trips and the writer of local files. Tasks due at the same moment run in the
// order they were scheduled. Tasks run on the worker thread and must not throw.
//
// Without threads (SDK_WORKER_ON_MAIN_THREAD) "the worker" is a timer of the browser's event loop
// on the main thread: tasks run between frames, never inside one, in the same order, so callers
// see the same behaviour as with a thread that answers quickly.
class WorkerThread {
public:
    // Starts the worker thread, idle. Without `ownThread` there is none: tasks wait until
    // WaitIdle or Shutdown runs them on the calling thread, in the same order. For runs that wait
    // for every answer anyway (deterministic headless runs): they then pay no hand-over between
    // threads per answer, nor a thread at start-up.
    explicit WorkerThread(bool ownThread = true);
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    // Shuts down (see Shutdown()).
    ~WorkerThread();

    // Runs `task` on the worker once `delaySeconds` (seconds, 0 or more) have passed. Any thread,
    // the worker included. Dropped once Shutdown() has begun.
    void Schedule(double delaySeconds, std::function<void()> task);

    // Blocks until no task is waiting or running, including tasks scheduled for later and tasks
    // that running tasks schedule; returns at once after Shutdown(). Any thread but the worker.
    // Without threads (or without a thread of its own) it runs them all at once, in order,
    // instead of waiting for their time.
    void WaitIdle();

    // Runs the tasks already due, drops those scheduled for later and joins the thread.
    // Idempotent. Any thread but the worker.
    void Shutdown();

private:
    using Clock = std::chrono::steady_clock;

    // A multimap keeps tasks with equal due times in insertion order.
    std::multimap<Clock::time_point, std::function<void()>> tasks_;
    bool running_ = false;
    bool stopping_ = false;

#if SDK_WORKER_ON_MAIN_THREAD
    static void OnTimer(void* worker);
    void RunDue(Clock::time_point limit);
    void ArmTimer();

    long timer_ = 0;  // the browser timer set for the earliest task, 0 when none
    Clock::time_point timerDue_;
#else
    void Run();
    // Without a thread of its own: runs the tasks due by `limit` on the calling thread.
    void RunHere(Clock::time_point limit);

    bool ownThread_ = true;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool finished_ = false;
    std::thread thread_;  // last: starts once the state above exists
#endif
};

}  // namespace sdk
