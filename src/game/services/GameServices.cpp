#include "game/services/GameServices.h"

#include "engine/core/Log.h"
#include "sdk/MainThreadQueue.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/Adverts.h"
#include "sdk/analytics/AnalyticsBackend.h"
#include "sdk/analytics/AnalyticsSetup.h"

namespace game {

GameServices::GameServices(ServiceOptions options) : options_(std::move(options)) {
    sdk::ads::AdNetworkSettings adSettings;
    adSettings.mode = options_.ads;
    sdk::analytics::AnalyticsSettings analyticsSettings;
    analyticsSettings.mode = options_.analytics;
    analyticsSettings.dataDirectory = options_.dataDir;
    analyticsSettings.onDiagnostic = [](const std::string& line) { engine::Log::Error(line); };
    if (options_.deterministic) {
        adSettings.initializeDelaySeconds = 0;
        adSettings.loadDelaySeconds = 0;
        // A house advert with no window to show it in closes at once instead of holding a frame.
        adSettings.houseAdSeconds = 0;
        analyticsSettings.initializeDelaySeconds = 0;
        analyticsSettings.consentCheckDelaySeconds = 0;
        // Every frame waits for every answer: worked out right there, without a thread to hand
        // them to and back.
        adSettings.workerThread = false;
        analyticsSettings.workerThread = false;
    }
    sdk::MainThreadQueue& queue = sdk::MainThreadQueue::Instance();
    network_ = sdk::ads::AdNetwork::Create(adSettings, queue, options_.presenter);
    analytics_ = sdk::analytics::AnalyticsBackend::Create(std::move(analyticsSettings), queue);
    sdk::ads::Adverts::SetNetwork(network_);
    sdk::analytics::AnalyticsSetup::SetBackend(analytics_);
}

GameServices::~GameServices() {
    sdk::ads::Adverts::SetNetwork(nullptr);
    sdk::analytics::AnalyticsSetup::SetBackend(nullptr);
    network_->Shutdown();
    analytics_->Shutdown();
    // Answers still queued belong to services that are gone.
    sdk::MainThreadQueue::Instance().Drain();
}

void GameServices::DispatchInput() {
    // Waiting before the drain puts the finished answers in the queue in time to run in this same
    // frame.
    if (options_.deterministic) {
        network_->WaitIdle();
        analytics_->WaitIdle();
    }
    sdk::MainThreadQueue::Instance().Drain();
}

}  // namespace game
