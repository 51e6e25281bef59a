#pragma once

#include <functional>
#include <memory>
#include <string>

#include "sdk/ads/AdRequest.h"
#include "sdk/ads/InitializationStatus.h"
#include "sdk/ads/InterstitialAd.h"

namespace sdk::ads {

class AdNetwork;

// The adverts entry point: initialisation, and the network that InterstitialAd::Load uses. Main
// thread only.
class MobileAds {
public:
    MobileAds() = delete;

    // Makes `network` the one every later call uses; empty removes it. The app sets it at
    // start-up and clears it before shutting the network down.
    static void SetNetwork(std::shared_ptr<AdNetwork> network);

    // The network set with SetNetwork, or empty.
    static std::shared_ptr<AdNetwork> Network();

    // Starts the adverts SDK; `onComplete` runs at a later drain. Without a network it reports
    // "not ready" through MainThreadQueue::Instance().
    static void Initialize(std::function<void(const InitializationStatus&)> onComplete);

    // What InterstitialAd::Load does. Without a network it reports a NoNetwork error through
    // MainThreadQueue::Instance().
    static void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                 InterstitialAd::LoadCallback onLoaded);
};

}  // namespace sdk::ads
