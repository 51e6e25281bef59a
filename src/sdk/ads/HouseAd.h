#pragma once

#include <string>

namespace sdk::ads {

// The content of one full-screen house advert, for a HouseAdPresenter to draw.
struct HouseAd {
    std::string adUnitId;    // the ad unit it was loaded for
    std::string servedId;    // same as its AdvertOrigin::ServedId()
    std::string headline;    // large text across the panel
    std::string body;        // a smaller line under the headline
    std::string closeLabel;  // text of the close button
};

}  // namespace sdk::ads
