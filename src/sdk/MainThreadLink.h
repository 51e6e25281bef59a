#pragma once

#include <functional>
#include <memory>
#include <mutex>

namespace sdk {

class MainThreadQueue;

// A service's own path to the MainThreadQueue, closed when the service shuts down: after Close()
// nothing more is posted through it, and what it posted earlier but is still queued is skipped
// when the queue drains. That is how "nothing fires after shutdown" holds for every callback.
// Shared by the service and by the callbacks it hands out (hence shared ownership).
class MainThreadLink : public std::enable_shared_from_this<MainThreadLink> {
public:
    // A link to `queue`, which must outlive the link's open period.
    static std::shared_ptr<MainThreadLink> Create(MainThreadQueue& queue);

    // Posts `task` to the queue unless the link is closed; a closed link drops it. Any thread.
    void Post(std::function<void()> task);

    // Closes the link. Call it on the main thread for the full promise: a task already queued
    // then cannot be half-way through running.
    void Close();

    // False once Close() has run. Any thread.
    bool IsOpen() const;

private:
    explicit MainThreadLink(MainThreadQueue& queue) : queue_(queue) {}

    MainThreadQueue& queue_;
    mutable std::mutex mutex_;
    bool open_ = true;
};

}  // namespace sdk
