#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "sdk/WorkerThread.h"
#include "sdk/ads/AdNetworkSettings.h"
#include "sdk/ads/AdvertRequest.h"
#include "sdk/ads/AdvertsStatus.h"
#include "sdk/ads/Interstitial.h"

namespace sdk {
class MainThreadLink;
class MainThreadQueue;
}  // namespace sdk

namespace sdk::ads {

class HouseAdPresenter;

// The local advert network behind Adverts and Interstitial: it fills load requests with house
// adverts after AdNetworkSettings::loadDelaySeconds on its worker thread, hands every answer and
// event to the main thread through a MainThreadQueue, and puts shown adverts on screen through a
// HouseAdPresenter. Its behaviour is AdNetworkSettings::mode. The app creates one at start-up,
// passes it to Adverts::SetNetwork and shuts it down at exit.
class AdNetwork : public std::enable_shared_from_this<AdNetwork> {
public:
    // A running network. `queue` receives every callback and must outlive the network's Shutdown().
    // `presenter` may be empty: adverts then close by themselves (see HouseAdPresenter).
    static std::shared_ptr<AdNetwork> Create(AdNetworkSettings settings, MainThreadQueue& queue,
                                             std::shared_ptr<HouseAdPresenter> presenter = nullptr);

    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;
    // Shuts down (see Shutdown()).
    ~AdNetwork();

    // The settings the network was created with.
    const AdNetworkSettings& Settings() const { return settings_; }

    // Replaces the presenter used by later shows; empty restores the headless default. Main
    // thread.
    void SetPresenter(std::shared_ptr<HouseAdPresenter> presenter);

    // Completes `onComplete` after initializeDelaySeconds, in every mode. Main thread.
    void Initialize(std::function<void(const AdvertsStatus&)> onComplete);

    // Answers a load for `adUnitId` after loadDelaySeconds, as the mode says. An empty ad unit
    // identifier answers InvalidRequest at once. Main thread.
    void LoadInterstitial(const std::string& adUnitId, const AdvertRequest& request,
                          Interstitial::LoadCallback onLoaded);

    // Blocks until the worker has nothing waiting or running (delays included), so that a test
    // can then drain the queue and see every answer. Not from inside a callback.
    void WaitIdle();

    // Stops the network: nothing it started fires afterwards, not even callbacks already queued on
    // the main thread, and the worker thread is joined. Idempotent. Main thread.
    void Shutdown();

    // True once Shutdown() has run. Any thread.
    bool IsShutDown() const { return shutDown_.load(); }

private:
    friend class Interstitial;

    AdNetwork(AdNetworkSettings settings, MainThreadQueue& queue,
              std::shared_ptr<HouseAdPresenter> presenter);

    // Runs `onMain` on the main thread after `delaySeconds` spent on the worker.
    void Deliver(double delaySeconds, std::function<void()> onMain);
    void ShowInterstitial(std::shared_ptr<Interstitial> ad);
    void RefuseShow(std::shared_ptr<Interstitial> ad);
    void Present(const std::shared_ptr<Interstitial>& ad);

    AdNetworkSettings settings_;
    std::shared_ptr<MainThreadLink> link_;
    std::shared_ptr<HouseAdPresenter> presenter_;
    std::atomic<bool> shutDown_{false};
    int loadCount_ = 0;    // main thread only
    WorkerThread worker_;  // last: joined before the state above goes away
};

}  // namespace sdk::ads
