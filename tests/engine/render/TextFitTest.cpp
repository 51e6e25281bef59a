/*
 * Checks how label text is fitted, using a made-up font instead of a real one, so widths can be
 * worked out by counting characters. Wrapping is handed the measuring function and works in line
 * heights, while shrinking takes a measured size and works in pixels.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/TextFit.h"

namespace {

// A font in which every character is half a line height wide.
glm::vec2 HalfWide(std::string_view text) {
    // Lines start at one, so empty text measures 0 by 1.
    size_t widest = 0, lines = 1, current = 0;
    for (char c : text) {
        if (c == '\n') {
            ++lines;
            current = 0;
            continue;
        }
        widest = std::max(widest, ++current);
    }
    return {0.5f * static_cast<float>(widest), static_cast<float>(lines)};
}

TEST(TextFitTest, LabelsWrapAtSpacesToTheirWidthAndOnlyAWordTooLongShrinksThem) {
    struct Case {
        const char* text;
        float maxWidth;  // line heights
        const char* wrapped;
        float scale;
    };
    // A width of 0 means no limit. "Hold an arrow" is 13 characters, 6.5 line heights, so a line
    // that exactly fills the width stays whole. "Unbelievably" measures 6 and has no space to
    // break at, so a width of 3 gives scale 3 / 6 = 0.5.
    const Case cases[] = {
        {"Hold an arrow to walk", 0.0f, "Hold an arrow to walk", 1.0f},
        {"Hold an arrow to walk", 100.0f, "Hold an arrow to walk", 1.0f},
        {"Hold an arrow to walk", 6.5f, "Hold an arrow\nto walk", 1.0f},
        {"Hold an arrow to walk", 3.0f, "Hold\nan\narrow\nto\nwalk", 1.0f},
        {"Up\nthen jump", 2.5f, "Up\nthen\njump", 1.0f},
        {"Unbelievably", 3.0f, "Unbelievably", 0.5f},
        {"two  spaces", 20.0f, "two spaces", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::TextFit::Wrapped fitted = engine::TextFit::Wrap(c.text, c.maxWidth, HalfWide);
        EXPECT_EQ(fitted.text, c.wrapped);
        EXPECT_FLOAT_EQ(fitted.scale, c.scale);
    }
}

TEST(TextFitTest, AButtonsLabelShrinksToItsRoomAndNeverGrows) {
    // "Close" at 2.6 by 1 line heights in a room 170 by 122 pixels, asked for at 78 pixels.
    EXPECT_FLOAT_EQ(engine::TextFit::Shrink({2.6f, 1.0f}, 78.0f, {170.0f, 122.0f}), 170.0f / 2.6f);
    EXPECT_FLOAT_EQ(engine::TextFit::Shrink({1.0f, 1.0f}, 40.0f, {170.0f, 122.0f}), 40.0f);
    // Here the height decides: two lines in 122 pixels leave 61 each, though the width would allow
    // 170.
    EXPECT_FLOAT_EQ(engine::TextFit::Shrink({1.0f, 2.0f}, 80.0f, {170.0f, 122.0f}), 61.0f);
    EXPECT_FLOAT_EQ(engine::TextFit::Shrink({0.0f, 0.0f}, 40.0f, {10.0f, 10.0f}), 40.0f);
}

}  // namespace
