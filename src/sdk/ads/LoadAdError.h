#pragma once

#include <optional>
#include <string>

#include "sdk/ads/AdError.h"
#include "sdk/ads/ResponseInfo.h"

namespace sdk::ads {

// Why an advert load failed: an AdError, plus the response information when the network answered.
class LoadAdError : public AdError {
public:
    // A load error; `responseInfo` when the network answered.
    LoadAdError(AdErrorCode code, std::string message,
                std::optional<ResponseInfo> responseInfo = std::nullopt);

    // The network's answer, or empty when it never answered.
    const std::optional<ResponseInfo>& GetResponseInfo() const { return responseInfo_; }
    // The text form for the log: AdError's object with "ResponseInfo" added (null when empty).
    std::string ToString() const;

private:
    std::optional<ResponseInfo> responseInfo_;
};

}  // namespace sdk::ads
