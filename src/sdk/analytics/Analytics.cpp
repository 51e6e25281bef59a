/*
 * Forwards each analytics call to whichever back end AnalyticsSetup holds at that moment, and
 * settles what happens when there is none.
 */
#include "sdk/analytics/Analytics.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <utility>

#include "sdk/MainThreadQueue.h"
#include "sdk/analytics/AnalyticsBackend.h"
#include "sdk/analytics/AnalyticsSetup.h"

namespace sdk::analytics {

AsyncResult<std::vector<std::string>> Analytics::CheckConsents() {
    if (std::shared_ptr<AnalyticsBackend> backend = AnalyticsSetup::Backend())
        return backend->CheckConsents();
    AsyncResult<std::vector<std::string>> result;
    // Posted rather than rejected on the spot, so the failure arrives at a later drain, as a back
    // end's answers do.
    MainThreadQueue::Instance().Post([result] {
        result.Reject({FailureKind::NotConfigured,
                       "analytics: no back end is set up (AnalyticsSetup::SetBackend was not "
                       "called)"});
    });
    return result;
}

void Analytics::RecordEvent(std::string name, EventParameters parameters) {
    if (std::shared_ptr<AnalyticsBackend> backend = AnalyticsSetup::Backend()) {
        backend->RecordEvent(std::move(name), std::move(parameters));
        return;
    }
    // Once per run: a missing back end would otherwise print on every event.
    static std::atomic<bool> reported{false};
    // The exchange returns the old value, so when several threads drop events at once only one of
    // them sees false and prints.
    if (reported.exchange(true))
        return;
    std::fprintf(stderr, "analytics: no back end is set up; event '%s' and later ones dropped\n",
                 name.c_str());
}

}  // namespace sdk::analytics
