#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace sdk {

// The hand-over from the services' worker threads to the game's main thread. Work posted from any
// thread runs only inside Drain(), on the thread that drains, in the order it was posted; work
// posted while a Drain() runs waits for the next one. Every callback of the adverts and analytics
// layers reaches the game through here (DESIGN.md section 11).
class MainThreadQueue {
public:
    // A private queue (tests use their own); the game drains Instance().
    MainThreadQueue() = default;
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // The process-wide queue that the app drains once per frame. Created on first use and alive
    // until the end of the process.
    static MainThreadQueue& Instance();

    // Queues `task` to run at a later Drain(). Any thread. An empty task is ignored.
    void Post(std::function<void()> task);

    // Runs every task posted before this call, in order, on the calling thread (the main thread).
    // Returns how many ran. When a task throws, the tasks after it stay queued for the next
    // Drain() and the exception goes on to the caller.
    std::size_t Drain();

    // Number of tasks waiting for the next Drain(). Any thread; a snapshot.
    std::size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
};

}  // namespace sdk
