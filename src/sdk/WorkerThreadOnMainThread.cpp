// The worker of a build without threads: its tasks wait in the same queue and run on the main
// thread from one browser timer, set for the earliest of them.
#include "sdk/WorkerThread.h"

#if SDK_WORKER_ON_MAIN_THREAD

#include <emscripten/eventloop.h>
#include <utility>

namespace sdk {

// Every worker of this build runs on the main thread.
WorkerThread::WorkerThread(bool) {}

WorkerThread::~WorkerThread() {
    Shutdown();
}

void WorkerThread::Schedule(double delaySeconds, std::function<void()> task) {
    if (!task || stopping_)
        return;
    // Clamped so that a NaN means "now" and a huge delay cannot overflow the clock.
    constexpr double kLongestDelaySeconds = 365.0 * 24.0 * 3600.0;
    if (!(delaySeconds > 0.0))
        delaySeconds = 0.0;
    if (delaySeconds > kLongestDelaySeconds)
        delaySeconds = kLongestDelaySeconds;
    Clock::time_point due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<double>(delaySeconds));
    tasks_.emplace(due, std::move(task));
    // A task that schedules another re-arms once it is done.
    if (!running_)
        ArmTimer();
}

void WorkerThread::WaitIdle() {
    // Nothing else can run while the main thread waits, so waiting means running them now; a
    // task calling it would run itself again.
    if (running_)
        return;
    if (!stopping_)
        RunDue(Clock::time_point::max());
    ArmTimer();
}

void WorkerThread::Shutdown() {
    if (stopping_)
        return;
    stopping_ = true;
    if (timer_ != 0)
        emscripten_clear_timeout(timer_);
    timer_ = 0;
    if (!running_)
        RunDue(Clock::now());
    tasks_.clear();
}

void WorkerThread::OnTimer(void* worker) {
    auto* self = static_cast<WorkerThread*>(worker);
    self->timer_ = 0;
    self->RunDue(Clock::now());
    self->ArmTimer();
}

void WorkerThread::RunDue(Clock::time_point limit) {
    // One at a time, earliest first, so that a task scheduled by a running one takes its place
    // by due time; only tasks due by `limit` run, so that one that keeps scheduling itself at once
    // waits for the next timer instead of holding the page.
    running_ = true;
    while (!tasks_.empty() && tasks_.begin()->first <= limit) {
        std::function<void()> task = std::move(tasks_.begin()->second);
        tasks_.erase(tasks_.begin());
        task();
        task = nullptr;  // release what the task captured before the next one runs
    }
    running_ = false;
}

void WorkerThread::ArmTimer() {
    if (stopping_ || tasks_.empty())
        return;
    Clock::time_point next = tasks_.begin()->first;
    if (timer_ != 0) {
        if (timerDue_ <= next)
            return;
        emscripten_clear_timeout(timer_);
    }
    double milliseconds = std::chrono::duration<double, std::milli>(next - Clock::now()).count();
    timerDue_ = next;
    timer_ =
        emscripten_set_timeout(&WorkerThread::OnTimer, milliseconds > 0 ? milliseconds : 0, this);
}

}  // namespace sdk

#endif
