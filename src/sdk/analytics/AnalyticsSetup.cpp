#include "sdk/analytics/AnalyticsSetup.h"

#include <mutex>
#include <utility>

#include "sdk/MainThreadQueue.h"
#include "sdk/analytics/AnalyticsBackend.h"

namespace sdk::analytics {

namespace {

struct BackendSlot {
    std::mutex mutex;
    std::shared_ptr<AnalyticsBackend> backend;
};

BackendSlot& Slot() {
    // Touching the queue first makes it outlive the slot at exit, so a back end the app forgot to
    // clear still shuts down against a live queue.
    MainThreadQueue::Instance();
    static BackendSlot slot;
    return slot;
}

}  // namespace

void AnalyticsSetup::SetBackend(std::shared_ptr<AnalyticsBackend> backend) {
    BackendSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    slot.backend = std::move(backend);
}

std::shared_ptr<AnalyticsBackend> AnalyticsSetup::Backend() {
    BackendSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    return slot.backend;
}

AsyncResult<> AnalyticsSetup::Initialize(const AnalyticsOptions& options) {
    if (std::shared_ptr<AnalyticsBackend> backend = Backend())
        return backend->Initialize(options);
    AsyncResult<> result;
    MainThreadQueue::Instance().Post([result] {
        result.Reject({FailureKind::NotConfigured,
                       "analytics: no back end is set up (AnalyticsSetup::SetBackend was not "
                       "called)"});
    });
    return result;
}

}  // namespace sdk::analytics
