/*
 * Keeps the three strings that identify a served advert and joins them for the log, as in "house-1
 * from house for level-end".
 */
#include "sdk/ads/AdvertOrigin.h"

#include <utility>

namespace sdk::ads {

AdvertOrigin::AdvertOrigin(std::string servedId, std::string networkName, std::string adUnitId)
    : servedId_(std::move(servedId)),
      networkName_(std::move(networkName)),
      adUnitId_(std::move(adUnitId)) {}

std::string AdvertOrigin::ToString() const {
    return servedId_ + " from " + networkName_ + " for " + adUnitId_;
}

}  // namespace sdk::ads
