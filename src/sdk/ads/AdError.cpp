/*
 * Holds the details of an advert failure and renders them as one line of JSON.
 */
#include "sdk/ads/AdError.h"

#include <utility>

#include <nlohmann/json.hpp>

namespace sdk::ads {

AdError::AdError(AdErrorCode code, std::string message, std::string domain)
    : code_(code), message_(std::move(message)), domain_(std::move(domain)) {}

std::string AdError::ToString() const {
    nlohmann::ordered_json text;
    text["Code"] = static_cast<int>(code_);
    text["Domain"] = domain_;
    text["Message"] = message_;
    // Invalid UTF-8 in the text is replaced, where the default handler would throw.
    return text.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace sdk::ads
