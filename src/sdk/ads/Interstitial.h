#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/ads/AdEvent.h"
#include "sdk/ads/AdvertEarning.h"
#include "sdk/ads/AdvertError.h"
#include "sdk/ads/AdvertLoadError.h"
#include "sdk/ads/AdvertOrigin.h"
#include "sdk/ads/AdvertRequest.h"
#include "sdk/ads/HouseAd.h"

namespace sdk::ads {

class AdNetwork;

// A full-screen advert loaded in advance and shown once. Created only by a successful Load();
// shared between the game and the network while it is on screen. Every operation and every event
// is on the main thread, and events arrive from inside MainThreadQueue::Drain().
//
// Events of one show, in order: opened, impression recorded, paid, then closed when the player
// (or the headless default) closes it; clicked comes between opened and closed when the player
// taps it. Instead of all these, "failed to open" when the network will not show it.
class Interstitial : public std::enable_shared_from_this<Interstitial> {
public:
    // Receives the loaded advert and no error, or no advert and the error.
    using LoadCallback =
        std::function<void(std::shared_ptr<Interstitial> ad, std::optional<AdvertLoadError> error)>;

    Interstitial(const Interstitial&) = delete;
    Interstitial& operator=(const Interstitial&) = delete;

    // Loads an advert for `adUnitId` from the network set with Adverts::SetNetwork. `onLoaded`
    // runs once at a later drain, unless the network shuts down first. Main thread.
    static void Load(const std::string& adUnitId, const AdvertRequest& request,
                     LoadCallback onLoaded);

    // True while the advert has been neither shown nor destroyed and its network is up.
    bool CanShow() const;

    // Shows the advert full-screen and returns at once; the outcome comes as events. The first
    // call uses the advert up. A second one raises "failed to open" (AlreadyShown); after
    // Destroy(), or once the network is shut down, it does nothing.
    void Show();

    // Detaches every handler and retires the advert: no event is delivered after this, even for a
    // show in progress. Idempotent.
    void Destroy();

    // Where the advert came from; empty after Destroy().
    std::optional<AdvertOrigin> Origin() const;

    // The ad unit the advert was loaded for.
    const std::string& AdUnitId() const { return houseAd_.adUnitId; }

    AdEvent<AdvertEarning> OnPaid;      // the advert earned a value
    AdEvent<> OnSeen;                   // the advert was seen
    AdEvent<> OnTapped;                 // the player tapped the advert
    AdEvent<> OnOpened;                 // the advert covers the game
    AdEvent<> OnClosed;                 // the advert is gone and the game shows again
    AdEvent<AdvertError> OnOpenFailed;  // the advert could not be shown

private:
    friend class AdNetwork;

    Interstitial(std::weak_ptr<AdNetwork> network, HouseAd houseAd, AdvertOrigin origin);

    std::weak_ptr<AdNetwork> network_;
    HouseAd houseAd_;
    AdvertOrigin origin_;
    bool shown_ = false;
    bool destroyed_ = false;
};

}  // namespace sdk::ads
