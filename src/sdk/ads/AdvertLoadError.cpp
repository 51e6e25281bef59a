/*
 * Adds the network's answer, when there is one, to the base error's log text.
 */
#include "sdk/ads/AdvertLoadError.h"

#include <utility>

namespace sdk::ads {

AdvertLoadError::AdvertLoadError(AdvertErrorCode code, std::string message,
                                 std::optional<AdvertOrigin> origin)
    : AdvertError(code, std::move(message)), origin_(std::move(origin)) {}

std::string AdvertLoadError::ToString() const {
    // ToString is not virtual: called through an AdvertError reference, it leaves the origin out.
    std::string text = AdvertError::ToString();
    if (origin_)
        text += " (answered: " + origin_->ToString() + ")";
    return text;
}

}  // namespace sdk::ads
