/*
 * Converts the flag text to a mode and back through one shared table. A new mode needs an entry
 * there, or its text is rejected and its name prints as "unknown".
 */
#include "sdk/ads/AdNetworkSettings.h"

#include <array>
#include <utility>

namespace sdk::ads {

namespace {

constexpr std::array<std::pair<std::string_view, AdNetworkMode>, 4> kModes = {{
    {"fill", AdNetworkMode::Fill},
    {"fail-load", AdNetworkMode::FailLoad},
    {"fail-open", AdNetworkMode::FailOpen},
    {"off", AdNetworkMode::Off},
}};

}  // namespace

std::string ParseAdNetworkMode(std::string_view text, AdNetworkMode& mode) {
    for (const auto& [name, value] : kModes) {
        // The match is exact and case-sensitive, so "Fill" is rejected.
        if (text == name) {
            mode = value;
            return {};
        }
    }
    std::string error = "--ads: unknown value '";
    error.append(text);
    error += "' (expected fill, fail-load, fail-open or off)";
    return error;
}

const char* AdNetworkModeName(AdNetworkMode mode) {
    for (const auto& [name, value] : kModes)
        if (value == mode)
            return name.data();
    return "unknown";
}

}  // namespace sdk::ads
