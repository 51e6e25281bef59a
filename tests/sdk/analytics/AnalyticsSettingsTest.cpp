/*
 * Checks that the text of the --analytics flag selects the right AnalyticsMode, and that an
 * unknown text gives an error and leaves the mode alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sdk/analytics/AnalyticsSettings.h"

namespace sdk::analytics {
namespace {

using ::testing::HasSubstr;

TEST(AnalyticsSettingsTest, TheFlagReadsEachModeAndReportsAnUnknownValueWithoutChangingIt) {
    struct Case {
        const char* text;
        AnalyticsMode mode;
    };
    const Case known[] = {
        {"on", AnalyticsMode::On},
        {"fail-init", AnalyticsMode::FailInitialization},
        {"fail-consent", AnalyticsMode::FailConsentCheck},
    };
    for (const Case& c : known) {
        SCOPED_TRACE(c.text);
        // Begins with a different mode from the expected one, so that a missing assignment shows.
        AnalyticsMode mode =
            c.mode == AnalyticsMode::On ? AnalyticsMode::FailConsentCheck : AnalyticsMode::On;
        EXPECT_EQ(ParseAnalyticsMode(c.text, mode), "");
        EXPECT_EQ(mode, c.mode);
    }
    // "fail-consents" has a known value as its prefix and "ON" differs in case alone; both must be
    // refused.
    for (const char* text : {"", "off", "fail-consents", "ON"}) {
        SCOPED_TRACE(text);
        AnalyticsMode mode = AnalyticsMode::FailInitialization;
        std::string error = ParseAnalyticsMode(text, mode);
        EXPECT_THAT(error, HasSubstr(std::string("--analytics: unknown value '") + text + "'"));
        EXPECT_EQ(mode, AnalyticsMode::FailInitialization);
    }
}

}  // namespace
}  // namespace sdk::analytics
