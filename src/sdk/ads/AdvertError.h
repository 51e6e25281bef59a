#pragma once

#include <string>

namespace sdk::ads {

// Why an advert did not load or did not open.
enum class AdvertErrorCode {
    NetworkFault,   // the network failed on its side
    BadRequest,     // the request cannot be served (an empty ad unit identifier)
    Unreachable,    // the network could not be reached
    NothingToShow,  // the network had no advert to serve
    AlreadyShown,   // the advert was shown once already
    NoNetwork,      // the app has set up no advert network
};

// The log name of `code` ("nothing-to-show"...).
const char* AdvertErrorCodeName(AdvertErrorCode code);

// An advert failure: a code and one line for the log.
class AdvertError {
public:
    AdvertError(AdvertErrorCode code, std::string message);

    // Why it failed.
    AdvertErrorCode Code() const { return code_; }
    // One human-readable line.
    const std::string& Message() const { return message_; }
    // The text form for the log: "<code name>: <message>", on one line.
    std::string ToString() const;

private:
    AdvertErrorCode code_;
    std::string message_;
};

}  // namespace sdk::ads
