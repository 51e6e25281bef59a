#pragma once

#include <optional>
#include <string>

#include "sdk/ads/AdvertError.h"
#include "sdk/ads/AdvertOrigin.h"

namespace sdk::ads {

// Why an advert load failed: an AdvertError, plus where the answer came from when the network
// answered at all.
class AdvertLoadError : public AdvertError {
public:
    // A load error; `origin` when the network answered.
    AdvertLoadError(AdvertErrorCode code, std::string message,
                    std::optional<AdvertOrigin> origin = std::nullopt);

    // The network's answer, or empty when it never answered.
    const std::optional<AdvertOrigin>& Origin() const { return origin_; }
    // The text form for the log: AdvertError's, then " (answered: <origin>)" when there is one.
    std::string ToString() const;

private:
    std::optional<AdvertOrigin> origin_;
};

}  // namespace sdk::ads
