#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/render/ScreenButton.h"
#include "engine/render/ScreenLayout.h"
#include "engine/scene/Object.h"
#include "support/TestEngine.h"

namespace {

using engine::Anchor;
using engine::PixelRect;
using engine::ScreenLayout;

struct PlaceCase {
    Anchor anchor;
    glm::vec2 offset;
    glm::vec2 size;
    // On a 1170 x 540 screen (half the reference in each direction: scale 0.5).
    PixelRect expected;
};

TEST(ScreenLayoutTest, ControlsHangInwardFromTheirAnchor) {
    const std::vector<PlaceCase> cases = {
        {Anchor::TopLeft, {48, 48}, {170, 170}, {24, 540 - 24 - 85, 85, 85}},
        {Anchor::TopRight, {48, 48}, {170, 170}, {1170 - 24 - 85, 540 - 24 - 85, 85, 85}},
        {Anchor::BottomLeft, {20, 40}, {200, 100}, {10, 20, 100, 50}},
        {Anchor::BottomRight, {0, 0}, {100, 100}, {1120, 0, 50, 50}},
        // Along a centred axis the offset runs right and up.
        {Anchor::Top, {100, 20}, {200, 60}, {585 + 50 - 50, 540 - 10 - 30, 100, 30}},
        {Anchor::Center, {0, -100}, {400, 200}, {485, 270 - 50 - 50, 200, 100}},
        {Anchor::Left, {10, 0}, {100, 100}, {5, 245, 50, 50}},
    };
    ScreenLayout layout({1170, 540}, {2340, 1080}, 200.0f);
    EXPECT_FLOAT_EQ(layout.Scale(), 0.5f);
    for (const PlaceCase& c : cases) {
        PixelRect rect = layout.Place(c.anchor, c.offset, c.size);
        SCOPED_TRACE(static_cast<int>(c.anchor));
        EXPECT_FLOAT_EQ(rect.x, c.expected.x);
        EXPECT_FLOAT_EQ(rect.y, c.expected.y);
        EXPECT_FLOAT_EQ(rect.width, c.expected.width);
        EXPECT_FLOAT_EQ(rect.height, c.expected.height);
    }
}

TEST(ScreenLayoutTest, ScaleFollowsTheGeometricMeanOfTheScreenRatios) {
    EXPECT_FLOAT_EQ(ScreenLayout({2340, 1080}, {2340, 1080}, 400).Scale(), 1.0f);
    // A taller phone: 2400 x 1080 keeps nearly the same size.
    EXPECT_NEAR(ScreenLayout({2400, 1080}, {2340, 1080}, 400).Scale(), 1.01274f, 1e-4f);
    EXPECT_NEAR(ScreenLayout({1920, 1080}, {2340, 1080}, 400).Scale(), 0.905822f, 1e-4f);
}

struct ThumbCase {
    glm::ivec2 screen;
    float dpi;
    glm::vec2 authoredSize;
};

TEST(ScreenLayoutTest, ScreenButtonsAreNeverSmallerThanAThumb) {
    const std::vector<ThumbCase> cases = {
        {{2340, 1080}, 400.0f, {40, 40}},    // a dense phone and a tiny authored button
        {{2340, 1080}, 400.0f, {170, 170}},  // the usual size
        {{1280, 720}, 320.0f, {60, 200}},    // a small old phone, a thin button
        {{3200, 1440}, 560.0f, {100, 100}},  // a very dense phone
    };
    for (const ThumbCase& c : cases) {
        test::TestEngine engine;
        engine::Renderer& renderer = *engine.Engine().GetSubsystem<engine::Renderer>();
        renderer.SetScreenSize(c.screen.x, c.screen.y);
        renderer.SetDpi(c.dpi);
        engine::ScreenButton& button =
            engine.CreateObject("Button").AddComponent<engine::ScreenButton>();
        button.size = c.authoredSize;
        PixelRect rect = button.ScreenRect();
        float nineMillimetres = 9.0f / 25.4f * c.dpi;
        SCOPED_TRACE(c.screen.x);
        EXPECT_GE(rect.width, nineMillimetres - 0.5f);
        EXPECT_GE(rect.height, nineMillimetres - 0.5f);
        // Anything larger keeps its authored proportion of the screen.
        float scale = ScreenLayout({c.screen.x, c.screen.y}, {2340, 1080}, c.dpi).Scale();
        EXPECT_NEAR(rect.width, std::max(c.authoredSize.x * scale, nineMillimetres), 0.5f);
    }
}

TEST(ScreenLayoutTest, HeadlessScreensCountAsTheReferencePhone) {
    test::TestEngine engine;
    engine::Renderer& renderer = *engine.Engine().GetSubsystem<engine::Renderer>();
    // The default 1170 x 540 picture is half the reference phone: half its density.
    EXPECT_FLOAT_EQ(renderer.Dpi(), 200.0f);
    renderer.SetScreenSize(2340, 1080);
    EXPECT_FLOAT_EQ(renderer.Dpi(), 400.0f);
    renderer.SetDpi(96.0f);
    EXPECT_FLOAT_EQ(renderer.Dpi(), 96.0f);
}

}  // namespace
