#include <cmath>
#include <string>
#include <utility>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenLayout.h"
#include "game/camera/HorizontalFOVFitter.h"
#include "game/support/GameTestEngine.h"

namespace {

// Both references point into components owned by the engine passed to MakeFittedCamera, so a
// Fitted must not be used after that engine is gone.
struct Fitted {
    engine::Camera& camera;
    game::HorizontalFOVFitter& fitter;
};

Fitted MakeFittedCamera(test::GameTestEngine& engine) {
    engine::Object& object = engine.CreateObject("Main Camera");
    object.SetTag("MainCamera");
    auto& camera = object.AddComponent<engine::Camera>();
    camera.fieldOfView = 30.0f;
    return {camera, object.AddComponent<game::HorizontalFOVFitter>()};
}

// Half the play area a level is authored for, `distance` units in front of the camera: the
// reference width of view by the height of view of a 21:9 screen.
std::pair<float, float> PlayAreaHalfSize(float distance) {
    const float halfWidth =
        distance * std::tan(glm::radians(game::HorizontalFOVFitter::CalcHorizontalFOV(
                                30.0f, 2340.0f / 1080.0f)) /
                            2.0f);
    return {halfWidth, halfWidth / (21.0f / 9.0f)};
}

// Works on the current renderer, so a test engine must exist before this is called.
void SetScreen(int width, int height) {
    engine::Renderer::Current()->SetScreenSize(width, height);
}

TEST(HorizontalFOVFitterTest, KeepsTheReferenceWidthOfViewOnEveryScreenShape) {
    // The half angle is scaled through its tangent: tan(15) is 0.26795, times 2.16667 is 0.58056,
    // whose arctangent is 30.14 degrees, doubled to 60.28.
    EXPECT_FLOAT_EQ(game::HorizontalFOVFitter::CalcHorizontalFOV(30.0f, 2340.0f / 1080.0f),
                    60.275185f);

    // One engine for every shape: each resize shows on the very next frame.
    test::GameTestEngine engine;
    Fitted fitted = MakeFittedCamera(engine);
    struct Case {
        int width, height;
        float fieldOfView;
    };
    // Each angle is twice the arctangent of 0.58056 divided by width over height. For 1920 x 1080
    // that is 0.58056 / 1.77778 = 0.32656, or 36.17 degrees. The reference shape must stay last,
    // because the exact check after the loop reads the angle it leaves behind.
    const Case cases[] = {
        {2400, 1080, 29.28f}, {2960, 1440, 31.54f},  {1920, 1080, 36.17f},
        {2048, 1536, 47.06f}, {1080, 2340, 103.03f}, {2340, 1080, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        SetScreen(c.width, c.height);
        engine.RunFrames(1);
        EXPECT_NEAR(fitted.camera.fieldOfView, c.fieldOfView, 0.005f);
    }
    // The reference shape gives back the authored angle up to single-precision rounding, the
    // last bit of which shows that the fit runs in 32-bit floats throughout.
    EXPECT_EQ(fitted.camera.fieldOfView, 30.000002f);
    SetScreen(1170, 540);
    engine.RunFrames(1);
    // Both sides are halved, so the ratio and with it the result are the same to the last bit:
    // shape counts, not size.
    EXPECT_EQ(fitted.camera.fieldOfView, 30.000002f) << "half the reference phone";
}

// The play area a level is authored for: the reference width of view by the height of view of a
// 21:9 screen, here at 20 units in front of the camera.
TEST(HorizontalFOVFitterTest, EveryScreenAndWindowShowsTheWholePlayArea) {
    const float distance = 20.0f;
    const auto [halfWidth, halfHeight] = PlayAreaHalfSize(distance);

    test::GameTestEngine engine;
    Fitted fitted = MakeFittedCamera(engine);
    fitted.camera.GetTransform().SetPosition({0, 0, -distance});
    struct Case {
        int width, height;
        // Which way the play area meets the edges of the screen.
        bool fullWidth, fullHeight;
    };
    const Case cases[] = {
        {2048, 1536, true, false}, {1920, 1080, true, false}, {2340, 1080, true, false},
        {2520, 1080, true, true},  {3200, 1080, false, true}, {1600, 540, false, true},
        {3840, 1080, false, true}, {1080, 2340, true, false}, {500, 1000, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        SetScreen(c.width, c.height);
        engine.RunFrames(1);
        const glm::vec3 corner = fitted.camera.WorldToViewportPoint({halfWidth, halfHeight, 0.0f});
        EXPECT_LE(corner.x, 1.0f + 1e-4f);
        EXPECT_LE(corner.y, 1.0f + 1e-4f);
        EXPECT_EQ(std::abs(corner.x - 1.0f) < 1e-4f, c.fullWidth) << corner.x;
        EXPECT_EQ(std::abs(corner.y - 1.0f) < 1e-4f, c.fullHeight) << corner.y;
    }
    // Wider than 21:9, every screen keeps the height of view of 21:9.
    SetScreen(2520, 1080);
    engine.RunFrames(1);
    const float widest = fitted.camera.fieldOfView;
    EXPECT_NEAR(widest, 27.94f, 0.005f);
    SetScreen(3200, 1080);
    engine.RunFrames(1);
    EXPECT_EQ(fitted.camera.fieldOfView, widest);
}

// With the top band kept free, the whole play area lies below it on every shape, and the screen
// buttons that sit in the band never cover it.
TEST(HorizontalFOVFitterTest, KeptClearOfTheTopBandThePlayAreaLiesWhollyBelowIt) {
    const float distance = 20.0f;
    const auto [halfWidth, halfHeight] = PlayAreaHalfSize(distance);

    test::GameTestEngine engine;
    Fitted fitted = MakeFittedCamera(engine);
    fitted.fitter.keepTopBandFree = true;
    fitted.camera.GetTransform().SetPosition({0, 0, -distance});
    struct Case {
        int width, height;
        // The fit worked out by hand for this band (pixels): full angle and lens shift.
        float band, fieldOfView, shift;
    };
    // 19.5:9 and 21:9 now fit the 21:9 height of view below the band; 4:3 is fitted by its
    // width, so only the picture moves down.
    const Case worked[] = {{2340, 1080, 184.0f, 33.3885f, -0.085185f},
                           {2520, 1080, 191.0f, 33.6366f, -0.088426f},
                           {2048, 1536, 250.0f, 47.0583f, -0.081380f}};
    for (const Case& c : worked) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        auto fit = fitted.fitter.FitFor({c.width, c.height}, c.band);
        EXPECT_NEAR(fit.fieldOfView, c.fieldOfView, 0.001f);
        EXPECT_NEAR(fit.lensShift.y, c.shift, 1e-5f);
        EXPECT_EQ(fit.lensShift.x, 0.0f);
    }
    for (glm::ivec2 screen :
         {glm::ivec2(2048, 1536), glm::ivec2(1920, 1080), glm::ivec2(2340, 1080),
          glm::ivec2(2520, 1080), glm::ivec2(3200, 1080), glm::ivec2(1170, 540),
          glm::ivec2(1080, 2340)}) {
        SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y));
        SetScreen(screen.x, screen.y);
        engine.RunFrames(1);
        const float band = engine::ScreenLayout::Current().TopBandPixels();
        const float below = 1.0f - band / static_cast<float>(screen.y);
        for (float x : {-halfWidth, halfWidth}) {
            for (float y : {-halfHeight, halfHeight}) {
                glm::vec3 corner = fitted.camera.WorldToViewportPoint({x, y, 0.0f});
                EXPECT_GE(corner.x, -1e-4f);
                EXPECT_LE(corner.x, 1.0f + 1e-4f);
                EXPECT_GE(corner.y, -1e-4f);
                EXPECT_LE(corner.y, below + 1e-4f) << "under the band";
            }
        }
        // A tap aimed at the play area's centre comes back to it through the shifted lens.
        glm::vec3 centre = fitted.camera.WorldToScreenPoint({0.0f, 0.0f, 0.0f});
        engine::Ray ray = fitted.camera.ScreenPointToRay(glm::vec2(centre));
        glm::vec3 hit = ray.origin + ray.direction * (distance / ray.direction.z);
        EXPECT_NEAR(hit.x, 0.0f, 1e-3f);
        EXPECT_NEAR(hit.y, 0.0f, 1e-3f);
    }
}

TEST(HorizontalFOVFitterTest, SwitchedOffItHoldsTheBaseFieldOfViewUntilSwitchedOn) {
    test::GameTestEngine engine;
    Fitted fitted = MakeFittedCamera(engine);
    // Differs from the 30 that the camera was given, so the check after switching off shows which
    // of the two comes back.
    fitted.fitter.baseFieldOfView = 40.0f;
    SetScreen(1080, 2340);
    engine.RunFrames(1);
    float portrait = fitted.camera.fieldOfView;
    EXPECT_GT(portrait, 100.0f);

    fitted.fitter.isEnabled = false;
    engine.RunFrames(1);
    EXPECT_EQ(fitted.camera.fieldOfView, 40.0f);
    SetScreen(2048, 1536);
    engine.RunFrames(2);
    EXPECT_EQ(fitted.camera.fieldOfView, 40.0f) << "no fitting while switched off";

    fitted.fitter.isEnabled = true;
    SetScreen(1080, 2340);
    engine.RunFrames(1);
    // Equal to the last bit after switching off and on, so the fit starts from the base angle and
    // not from whatever the camera holds at that moment.
    EXPECT_EQ(fitted.camera.fieldOfView, portrait);
}

TEST(HorizontalFOVFitterTest, AReferenceScreenOrAngleThatCannotBeFittedIsRefusedAtLoad) {
    struct Case {
        const char* fields;
        const char* error;
    };
    const Case cases[] = {
        {R"("baseAspect": [2340, 0])",
         "/objects/0/components/0/baseAspect: expected a positive width and height, got [2340,0]"},
        {R"("baseAspect": [-1080, -2340])", "baseAspect: expected a positive width and height"},
        {R"("baseAspect": [2340])", "baseAspect: "},
        {R"("baseFieldOfView": 180)",
         "/objects/0/components/0/baseFieldOfView: expected an angle between 0 and 180 degrees"},
        {R"("baseFieldOfView": 0)", "baseFieldOfView: expected an angle between 0 and 180"},
        {R"("baseFieldOfView": "30")", "baseFieldOfView: expected a number"},
        {R"("widestAspect": 0)",
         "/objects/0/components/0/widestAspect: expected a positive width / height ratio"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        test::GameTestEngine engine;
        engine::Status status =
            engine.LoadScene(std::string(R"({"objects": [{"name": "Main Camera", "components": [)"
                                         R"({"type": "HorizontalFOVFitter", )") +
                             c.fields + "}]}]}");
        ASSERT_FALSE(status);
        EXPECT_NE(status.Message().find(c.error), std::string::npos) << status.Message();
    }
}

}  // namespace
