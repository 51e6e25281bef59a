/*
 * Turns an advert failure into one log line: a fixed name for the code, then the message.
 */
#include "sdk/ads/AdvertError.h"

#include <utility>

namespace sdk::ads {

const char* AdvertErrorCodeName(AdvertErrorCode code) {
    switch (code) {
        case AdvertErrorCode::NetworkFault:
            return "network-fault";
        case AdvertErrorCode::BadRequest:
            return "bad-request";
        case AdvertErrorCode::Unreachable:
            return "unreachable";
        case AdvertErrorCode::NothingToShow:
            return "nothing-to-show";
        case AdvertErrorCode::AlreadyShown:
            return "already-shown";
        case AdvertErrorCode::NoNetwork:
            return "no-network";
    }
    // Reached only by a value cast from outside the enumerators, since the switch covers all of
    // them.
    return "unknown";
}

AdvertError::AdvertError(AdvertErrorCode code, std::string message)
    : code_(code), message_(std::move(message)) {}

std::string AdvertError::ToString() const {
    std::string text = std::string(AdvertErrorCodeName(code_)) + ": " + message_;
    // One log line, whatever the message holds.
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

}  // namespace sdk::ads
