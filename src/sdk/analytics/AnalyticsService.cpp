/*
 * Forwards the consent check and custom events to the back end that AnalyticsServices holds at the
 * moment of the call; with none set, the consent check returns a handle that is rejected from the
 * main-thread queue, and an event is dropped.
 */
#include "sdk/analytics/AnalyticsService.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <utility>

#include "sdk/MainThreadQueue.h"
#include "sdk/analytics/AnalyticsBackend.h"
#include "sdk/analytics/AnalyticsServices.h"

namespace sdk::analytics {

AsyncResult<std::vector<std::string>> AnalyticsService::CheckForRequiredConsents() {
    if (std::shared_ptr<AnalyticsBackend> backend = AnalyticsServices::Backend())
        return backend->CheckForRequiredConsents();
    AsyncResult<std::vector<std::string>> result;
    MainThreadQueue::Instance().Post([result] {
        result.Reject({FailureKind::NotConfigured,
                       "analytics: no back end is set up (AnalyticsServices::SetBackend was not "
                       "called)"});
    });
    return result;
}

void AnalyticsService::RecordEvent(std::string name, EventParameters parameters) {
    // The local shared_ptr keeps the back end alive for this call even if another thread replaces
    // it meanwhile.
    if (std::shared_ptr<AnalyticsBackend> backend = AnalyticsServices::Backend()) {
        backend->RecordEvent(std::move(name), std::move(parameters));
        return;
    }
    // Once per run: a missing back end would otherwise print on every event.
    static std::atomic<bool> reported{false};
    // exchange returns the earlier value, so of several threads arriving together just one sees
    // false and prints.
    if (reported.exchange(true))
        return;
    std::fprintf(stderr, "analytics: no back end is set up; event '%s' and later ones dropped\n",
                 name.c_str());
}

}  // namespace sdk::analytics
