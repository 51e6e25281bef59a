#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "sdk/ads/HouseAdPresenter.h"

namespace app {

// Shows the local network's house adverts in the game window: a panel over the whole screen with
// the advert's headline and a close button in the top right corner. The panel takes every tap
// while it is up; it survives the level reload that usually follows the advert. Main thread.
class HouseAdScreen : public sdk::ads::HouseAdPresenter {
public:
    // Closes the house advert on screen, as its close button would; false when none is up. The
    // back key does this first, before the game's own back action.
    static bool CloseShown();

    void Present(const sdk::ads::HouseAd& ad, std::function<void()> onClosed,
                 std::function<void()> onClicked) override;
};

// The live overlay of one advert: what its two buttons call.
class HouseAdOverlay : public engine::Component {
public:
    std::function<void()> onClosed;
    std::function<void()> onClicked;

    // The close button: tells the network and takes the panel away.
    void Close();
    // A tap on the advert itself.
    void Click();
};

}  // namespace app
