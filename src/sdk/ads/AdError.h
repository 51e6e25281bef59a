#pragma once

#include <string>

namespace sdk::ads {

// Why an advert did not load or did not open.
enum class AdErrorCode {
    Internal = 0,        // the network failed on its side
    InvalidRequest = 1,  // the request cannot be served (an empty ad unit identifier)
    NetworkError = 2,    // the network could not be reached
    NoFill = 3,          // the network had no advert to serve
    AdAlreadyUsed = 4,   // the advert was shown once already
    NoNetwork = 5,       // the app has set up no ad network
};

// An advert failure: a code, the domain that raised it and one line for the log.
class AdError {
public:
    // The domain of every error raised by the house network.
    static constexpr const char* kDomain = "sdk.ads";

    // An error with its code, one-line message and raising domain.
    AdError(AdErrorCode code, std::string message, std::string domain = kDomain);

    // Why it failed.
    AdErrorCode Code() const { return code_; }
    // Who raised it.
    const std::string& Domain() const { return domain_; }
    // One human-readable line.
    const std::string& Message() const { return message_; }
    // The text form for the log: a one-line JSON object with code, domain and message.
    std::string ToString() const;

private:
    AdErrorCode code_;
    std::string message_;
    std::string domain_;
};

}  // namespace sdk::ads
