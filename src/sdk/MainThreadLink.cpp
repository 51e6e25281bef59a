#include "sdk/MainThreadLink.h"

#include <utility>

#include "sdk/MainThreadQueue.h"

namespace sdk {

std::shared_ptr<MainThreadLink> MainThreadLink::Create(MainThreadQueue& queue) {
    return std::shared_ptr<MainThreadLink>(new MainThreadLink(queue));
}

void MainThreadLink::Post(std::function<void()> task) {
    if (!task)
        return;
    // Held while posting so that Close() cannot return between the check and the post, which is
    // what lets the owner tear the queue down right after closing.
    std::lock_guard lock(mutex_);
    if (!open_)
        return;
    queue_.Post([self = shared_from_this(), inner = std::move(task)] {
        if (self->IsOpen())
            inner();
    });
}

void MainThreadLink::Close() {
    std::lock_guard lock(mutex_);
    open_ = false;
}

bool MainThreadLink::IsOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

}  // namespace sdk
