#include "sdk/MainThreadQueue.h"

#include <utility>

namespace sdk {

MainThreadQueue& MainThreadQueue::Instance() {
    static MainThreadQueue instance;
    return instance;
}

void MainThreadQueue::Post(std::function<void()> task) {
    if (!task)
        return;
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

std::size_t MainThreadQueue::Drain() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(tasks_);
    }
    std::size_t ran = 0;
    try {
        for (; ran < batch.size(); ++ran)
            batch[ran]();
    } catch (...) {
        // Put back what the failed task did not let run, ahead of anything posted meanwhile, so
        // one bad handler does not silently swallow the callbacks queued behind it.
        std::lock_guard lock(mutex_);
        tasks_.insert(tasks_.begin(), std::make_move_iterator(batch.begin() + ran + 1),
                      std::make_move_iterator(batch.end()));
        throw;
    }
    return ran;
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

}  // namespace sdk
