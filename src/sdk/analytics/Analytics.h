#pragma once

#include <string>
#include <vector>

#include "sdk/AsyncResult.h"
#include "sdk/analytics/EventParameter.h"

namespace sdk::analytics {

// The analytics service itself, once AnalyticsSetup has a back end: the consent check and
// custom events.
class Analytics {
public:
    Analytics() = delete;

    // The required-consent check (see AnalyticsBackend::CheckConsents). Without a back
    // end, fails with FailureKind::NotConfigured through MainThreadQueue::Instance(). Main thread.
    static AsyncResult<std::vector<std::string>> CheckConsents();

    // Records the custom event `name` with its parameters in order (see
    // AnalyticsBackend::RecordEvent). Without a back end the event is dropped, and the first such
    // drop is said once on stderr. Any thread.
    static void RecordEvent(std::string name, EventParameters parameters);
};

}  // namespace sdk::analytics
