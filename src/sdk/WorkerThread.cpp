#include "sdk/WorkerThread.h"

#include <utility>

#if !SDK_WORKER_ON_MAIN_THREAD

namespace sdk {

WorkerThread::WorkerThread(bool ownThread) : ownThread_(ownThread) {
    if (ownThread_)
        thread_ = std::thread([this] { Run(); });
}

WorkerThread::~WorkerThread() {
    Shutdown();
}

void WorkerThread::Schedule(double delaySeconds, std::function<void()> task) {
    if (!task)
        return;
    // Clamped so that a NaN means "now" and a huge delay cannot overflow the clock.
    constexpr double kLongestDelaySeconds = 365.0 * 24.0 * 3600.0;
    if (!(delaySeconds > 0.0))
        delaySeconds = 0.0;
    if (delaySeconds > kLongestDelaySeconds)
        delaySeconds = kLongestDelaySeconds;
    Clock::time_point due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<double>(delaySeconds));
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        tasks_.emplace(due, std::move(task));
    }
    if (ownThread_)
        wake_.notify_one();
}

void WorkerThread::WaitIdle() {
    if (!ownThread_) {
        RunHere(Clock::time_point::max());
        return;
    }
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return finished_ || (tasks_.empty() && !running_); });
}

void WorkerThread::RunHere(Clock::time_point limit) {
    std::unique_lock lock(mutex_);
    // A task that waits for the worker would run itself again.
    if (running_)
        return;
    running_ = true;
    while (!tasks_.empty() && tasks_.begin()->first <= limit && !finished_) {
        std::function<void()> task = std::move(tasks_.begin()->second);
        tasks_.erase(tasks_.begin());
        lock.unlock();
        task();
        task = nullptr;  // release what the task captured before taking the lock again
        lock.lock();
    }
    running_ = false;
}

void WorkerThread::Shutdown() {
    {
        std::lock_guard lock(mutex_);
        if (!ownThread_ && stopping_)
            return;
        stopping_ = true;
    }
    if (!ownThread_) {
        // As the thread does: what is due runs, what is scheduled for later is dropped.
        RunHere(Clock::now());
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
    // Destroyed here rather than on the worker so that whatever the dropped tasks hold is released
    // on the thread that asked for the shutdown.
    std::multimap<Clock::time_point, std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(tasks_);
    }
}

void WorkerThread::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (tasks_.empty()) {
            if (stopping_)
                break;
            idle_.notify_all();
            wake_.wait(lock);
            continue;
        }
        auto next = tasks_.begin();
        if (next->first > Clock::now()) {
            if (stopping_)
                break;
            wake_.wait_until(lock, next->first);
            continue;
        }
        std::function<void()> task = std::move(next->second);
        tasks_.erase(next);
        running_ = true;
        lock.unlock();
        task();
        task = nullptr;  // release what the task captured before taking the lock again
        lock.lock();
        running_ = false;
    }
    finished_ = true;
    idle_.notify_all();
}

}  // namespace sdk

#endif
