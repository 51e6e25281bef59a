/*
 * Builds a one-line JSON text from an advert's origin, with the keys in the order they are set.
 */
#include "sdk/ads/ResponseInfo.h"

#include <utility>

#include <nlohmann/json.hpp>

namespace sdk::ads {

ResponseInfo::ResponseInfo(std::string responseId, std::string adSourceName, std::string adUnitId)
    : responseId_(std::move(responseId)),
      adSourceName_(std::move(adSourceName)),
      adUnitId_(std::move(adUnitId)) {}

std::string ResponseInfo::ToString() const {
    nlohmann::ordered_json text;
    text["ResponseId"] = responseId_;
    text["AdSourceName"] = adSourceName_;
    text["AdUnitId"] = adUnitId_;
    // An indent of -1 keeps the dump on one line, and invalid UTF-8 is replaced instead of
    // throwing.
    return text.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace sdk::ads
