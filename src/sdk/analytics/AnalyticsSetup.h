#pragma once

#include <memory>

#include "sdk/AsyncResult.h"
#include "sdk/analytics/AnalyticsOptions.h"

namespace sdk::analytics {

class AnalyticsBackend;

// The analytics entry point: which service back end the game talks to, and starting it. Main
// thread only.
class AnalyticsSetup {
public:
    AnalyticsSetup() = delete;

    // Makes `backend` the one every later call uses; empty removes it. The app sets it at
    // start-up, with the data directory in its settings, and clears it before shutting it down.
    static void SetBackend(std::shared_ptr<AnalyticsBackend> backend);

    // The back end set with SetBackend, or empty.
    static std::shared_ptr<AnalyticsBackend> Backend();

    // Starts the services (see AnalyticsBackend::Initialize). Without a back end, fails with
    // FailureKind::NotConfigured through MainThreadQueue::Instance().
    static AsyncResult<> Initialize(const AnalyticsOptions& options);
};

}  // namespace sdk::analytics
