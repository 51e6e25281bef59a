/*
 * Tracks one advert with two flags that are set and never reset, shown_ and destroyed_, and leaves
 * the work to its AdNetwork. Load() goes through MobileAds, and Show() passes the network a shared
 * reference for events raised later. The network is held weakly, so an advert the game keeps does
 * not keep it alive.
 */
#include "sdk/ads/InterstitialAd.h"

#include <utility>

#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/MobileAds.h"

namespace sdk::ads {

InterstitialAd::InterstitialAd(std::weak_ptr<AdNetwork> network, HouseAd houseAd,
                               ResponseInfo responseInfo)
    : network_(std::move(network)),
      houseAd_(std::move(houseAd)),
      responseInfo_(std::move(responseInfo)) {}

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest& request,
                          LoadCallback onLoaded) {
    MobileAds::LoadInterstitial(adUnitId, request, std::move(onLoaded));
}

bool InterstitialAd::CanShowAd() const {
    if (shown_ || destroyed_)
        return false;
    std::shared_ptr<AdNetwork> network = network_.lock();
    return network && !network->IsShutDown();
}

void InterstitialAd::Show() {
    if (destroyed_)
        return;
    std::shared_ptr<AdNetwork> network = network_.lock();
    if (!network || network->IsShutDown())
        return;
    if (shown_) {
        network->RefuseShow(shared_from_this());
        return;
    }
    // Set before the hand-off, so a second Show() is refused even while the first is still
    // waiting.
    shown_ = true;
    network->ShowInterstitial(shared_from_this());
}

void InterstitialAd::Destroy() {
    // Callbacks already queued by the network test this flag before raising anything.
    destroyed_ = true;
    OnAdPaid.Clear();
    OnAdImpressionRecorded.Clear();
    OnAdClicked.Clear();
    OnAdFullScreenContentOpened.Clear();
    OnAdFullScreenContentClosed.Clear();
    OnAdFullScreenContentFailed.Clear();
}

std::optional<ResponseInfo> InterstitialAd::GetResponseInfo() const {
    if (destroyed_)
        return std::nullopt;
    return responseInfo_;
}

}  // namespace sdk::ads
