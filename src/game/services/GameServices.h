#pragma once

#include <memory>
#include <string>

#include "engine/core/Subsystem.h"
#include "sdk/ads/AdNetworkSettings.h"
#include "sdk/analytics/AnalyticsSettings.h"

namespace sdk::ads {
class AdNetwork;
class HouseAdPresenter;
}  // namespace sdk::ads
namespace sdk::analytics {
class AnalyticsBackend;
}

namespace game {

// How the advert network and the analytics service are set up for a run.
struct ServiceOptions {
    sdk::ads::AdNetworkMode ads = sdk::ads::AdNetworkMode::Fill;
    sdk::analytics::AnalyticsMode analytics = sdk::analytics::AnalyticsMode::On;
    // Where the analytics queue is kept; empty: the working directory.
    std::string dataDir;
    // Headless runs: every answer is waited for and delivered in the next frame, so runs repeat
    // exactly; windowed runs let answers come when they come.
    bool deterministic = true;
    // Shows house adverts in the window; null closes them by themselves after a while.
    std::shared_ptr<sdk::ads::HouseAdPresenter> presenter;
};

// Brings up the advert network and the analytics service for the game's run and hands their
// callbacks to the game on the main thread once per frame, before Update. Owned by the Engine;
// shuts both services down when the engine goes.
class GameServices : public engine::Subsystem {
public:
    explicit GameServices(ServiceOptions options);
    ~GameServices() override;

    void DispatchInput() override;

    sdk::ads::AdNetwork& AdNetwork() { return *network_; }
    sdk::analytics::AnalyticsBackend& Analytics() { return *analytics_; }

private:
    ServiceOptions options_;
    std::shared_ptr<sdk::ads::AdNetwork> network_;
    std::shared_ptr<sdk::analytics::AnalyticsBackend> analytics_;
};

}  // namespace game
