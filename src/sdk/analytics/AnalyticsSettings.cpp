/*
 * Matches a command-line word against a fixed table of modes and hands back an error line when
 * none fits.
 */
#include "sdk/analytics/AnalyticsSettings.h"

#include <array>
#include <utility>

namespace sdk::analytics {

std::string ParseAnalyticsMode(std::string_view text, AnalyticsMode& mode) {
    constexpr std::array<std::pair<std::string_view, AnalyticsMode>, 3> kModes = {{
        {"on", AnalyticsMode::On},
        {"fail-init", AnalyticsMode::FailInitialization},
        {"fail-consent", AnalyticsMode::FailConsentCheck},
    }};
    // The comparison is exact, so "ON" or an empty value falls through to the error and leaves
    // mode untouched.
    for (const auto& [name, value] : kModes) {
        if (text == name) {
            mode = value;
            return {};
        }
    }
    std::string error = "--analytics: unknown value '";
    error.append(text);
    error += "' (expected on, fail-init or fail-consent)";
    return error;
}

}  // namespace sdk::analytics
