#pragma once

#include <functional>
#include <memory>
#include <string>

#include "sdk/ads/AdvertRequest.h"
#include "sdk/ads/AdvertsStatus.h"
#include "sdk/ads/Interstitial.h"

namespace sdk::ads {

class AdNetwork;

// The adverts entry point: initialisation, and the network that Interstitial::Load uses. Main
// thread only.
class Adverts {
public:
    Adverts() = delete;

    // Makes `network` the one every later call uses; empty removes it. The app sets it at
    // start-up and clears it before shutting the network down.
    static void SetNetwork(std::shared_ptr<AdNetwork> network);

    // The network set with SetNetwork, or empty.
    static std::shared_ptr<AdNetwork> Network();

    // Starts the adverts SDK; `onComplete` runs at a later drain. Without a network it reports
    // "not ready" through MainThreadQueue::Instance().
    static void Initialize(std::function<void(const AdvertsStatus&)> onComplete);

    // What Interstitial::Load does. Without a network it reports a NoNetwork error through
    // MainThreadQueue::Instance().
    static void LoadInterstitial(const std::string& adUnitId, const AdvertRequest& request,
                                 Interstitial::LoadCallback onLoaded);
};

}  // namespace sdk::ads
