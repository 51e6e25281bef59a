#pragma once

#include <functional>

#include "sdk/ads/HouseAd.h"

namespace sdk::ads {

// Shows house adverts full-screen: the app implements it with the renderer (a panel over the game
// with a close button) and hands it to the AdNetwork. Without one, the network closes every
// advert by itself AdNetworkSettings::houseAdSeconds after it opened, on its worker thread, and
// the close reaches the game at the next drain: that is the headless behaviour.
class HouseAdPresenter {
public:
    virtual ~HouseAdPresenter() = default;

    // Puts `ad` on screen. Called on the main thread from inside MainThreadQueue::Drain(); must not
    // block. Call `onClosed` when the player closes the advert, and `onClicked` when they tap the
    // advert itself. Both may be called from any thread, also from inside Present(); calls after
    // the first `onClosed` are ignored.
    virtual void Present(const HouseAd& ad, std::function<void()> onClosed,
                         std::function<void()> onClicked) = 0;
};

}  // namespace sdk::ads
