/*
 * Extends an advert error, and its one-line JSON form, with optional response information.
 */
#include "sdk/ads/LoadAdError.h"

#include <utility>

#include <nlohmann/json.hpp>

namespace sdk::ads {

LoadAdError::LoadAdError(AdErrorCode code, std::string message,
                         std::optional<ResponseInfo> responseInfo)
    : AdError(code, std::move(message)), responseInfo_(std::move(responseInfo)) {}

// Hides AdError::ToString(), which is not virtual, so a call through an AdError reference leaves
// out ResponseInfo.
std::string LoadAdError::ToString() const {
    nlohmann::ordered_json text;
    text["Code"] = static_cast<int>(Code());
    text["Domain"] = Domain();
    text["Message"] = Message();
    if (responseInfo_) {
        // Each inner pair starts with a string, so the JSON library builds an object here, not an
        // array.
        text["ResponseInfo"] = {{"ResponseId", responseInfo_->ResponseId()},
                                {"AdSourceName", responseInfo_->AdSourceName()},
                                {"AdUnitId", responseInfo_->AdUnitId()}};
    } else {
        text["ResponseInfo"] = nullptr;
    }
    return text.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace sdk::ads
