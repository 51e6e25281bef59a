/*
 * Tracks whether a loaded advert has been shown or destroyed and passes shows on to its network.
 * It refers to the network weakly, so an advert the game keeps does not hold the network alive.
 */
#include "sdk/ads/Interstitial.h"

#include <utility>

#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/Adverts.h"

namespace sdk::ads {

Interstitial::Interstitial(std::weak_ptr<AdNetwork> network, HouseAd houseAd, AdvertOrigin origin)
    : network_(std::move(network)), houseAd_(std::move(houseAd)), origin_(std::move(origin)) {}

void Interstitial::Load(const std::string& adUnitId, const AdvertRequest& request,
                        LoadCallback onLoaded) {
    Adverts::LoadInterstitial(adUnitId, request, std::move(onLoaded));
}

bool Interstitial::CanShow() const {
    if (shown_ || destroyed_)
        return false;
    std::shared_ptr<AdNetwork> network = network_.lock();
    return network && !network->IsShutDown();
}

void Interstitial::Show() {
    if (destroyed_)
        return;
    std::shared_ptr<AdNetwork> network = network_.lock();
    if (!network || network->IsShutDown())
        return;
    if (shown_) {
        network->RefuseShow(shared_from_this());
        return;
    }
    // Set before the outcome is known, so a show that then fails to open has still used the advert
    // up.
    shown_ = true;
    network->ShowInterstitial(shared_from_this());
}

void Interstitial::Destroy() {
    // Show tasks already queued test this flag when they run, so clearing the handlers alone would
    // not stop them from presenting the advert.
    destroyed_ = true;
    OnPaid.Clear();
    OnSeen.Clear();
    OnTapped.Clear();
    OnOpened.Clear();
    OnClosed.Clear();
    OnOpenFailed.Clear();
}

std::optional<AdvertOrigin> Interstitial::Origin() const {
    if (destroyed_)
        return std::nullopt;
    return origin_;
}

}  // namespace sdk::ads
