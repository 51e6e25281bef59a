/*
 * Checks the conversion between the text of the --ads flag and AdNetworkMode in both directions,
 * and the error text that comes back for a value outside the list.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sdk/ads/AdNetworkSettings.h"

namespace sdk::ads {
namespace {

using ::testing::HasSubstr;

TEST(AdNetworkSettingsTest, EveryFlagValueReadsToItsModeAndBack) {
    struct Case {
        const char* text;
        AdNetworkMode mode;
    };
    const Case cases[] = {
        {"fill", AdNetworkMode::Fill},
        {"fail-load", AdNetworkMode::FailLoad},
        {"fail-open", AdNetworkMode::FailOpen},
        {"off", AdNetworkMode::Off},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts from a mode other than the expected one, so a parser that leaves its argument
        // untouched can't pass: Off for "fill", Fill for the other three.
        AdNetworkMode mode =
            c.mode == AdNetworkMode::Fill ? AdNetworkMode::Off : AdNetworkMode::Fill;
        EXPECT_EQ(ParseAdNetworkMode(c.text, mode), "");
        EXPECT_EQ(mode, c.mode);
        EXPECT_STREQ(AdNetworkModeName(c.mode), c.text);
    }
}

TEST(AdNetworkSettingsTest, AnUnknownValueIsReportedWithTheFlagAndTheValueAndChangesNothing) {
    // These near misses hold the match to the exact text: capital letter, underscore and trailing
    // space each make a value unknown.
    for (const char* text : {"", "Fill", "fail_load", "fill ", "on"}) {
        SCOPED_TRACE(text);
        AdNetworkMode mode = AdNetworkMode::FailOpen;
        std::string error = ParseAdNetworkMode(text, mode);
        EXPECT_THAT(error, HasSubstr("--ads"));
        EXPECT_THAT(error, HasSubstr(std::string("'") + text + "'"));
        EXPECT_THAT(error, HasSubstr("fill, fail-load, fail-open or off"));
        EXPECT_EQ(mode, AdNetworkMode::FailOpen);
    }
}

}  // namespace
}  // namespace sdk::ads
