// The finish of the picture (tone mapping, bloom, grade, vignette), the sky, the colour of
// shadows and colour ramps, drawn offscreen and read back.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/ColorRamp.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/SkyMaterial.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "support/TestEngine.h"

namespace {

using engine::Image;
using engine::Material;
using engine::PostProcessProfile;

// A picture twice as wide as it is tall. With a field of view of 40 degrees and the camera 10
// back, the view at z = 0 is about 14.56 wide and 7.28 tall, so the red cube at x = -2.5 appears
// at 0.5 - 2.5 / 14.56, about 0.33.
constexpr int kWidth = 480;
constexpr int kHeight = 240;

// A grey wall filling the view, a small cube glowing green in the middle and a red cube to its
// left; the camera 10 units back.
constexpr const char* kScene = R"({"objects": [
    {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
        {"type": "Camera", "fieldOfView": 40, "backgroundColor": [0.1, 0.1, 0.12]}]},
    {"name": "Sun", "rotation": [30, -20, 0], "components": [
        {"type": "DirectionalLight", "shadows": "none", "intensity": 0.8}]},
    {"name": "Lighting", "components": [{"type": "SceneLighting"}]},
    {"name": "Wall", "position": [0, 0, 3], "scale": [40, 20, 1], "components": [
        {"type": "MeshRenderer"}]},
    {"name": "Glow", "position": [0, 0, 0], "scale": [0.6, 0.6, 0.6], "components": [
        {"type": "MeshRenderer"}]},
    {"name": "Red", "position": [-2.5, 0, 0], "components": [{"type": "MeshRenderer"}]}
]})";

// Alpha is left out. The 8-bit channels are promoted to int before the subtraction, so a negative
// difference does not wrap around.
int Difference(glm::u8vec4 a, glm::u8vec4 b) {
    return std::max({std::abs(a.x - b.x), std::abs(a.y - b.y), std::abs(a.z - b.z)});
}

// A sum over three channels, from 0 to 765, so a limit of 60 means about 20 a channel on a grey
// surface.
int Brightness(glm::u8vec4 pixel) {
    return pixel.x + pixel.y + pixel.z;
}

// The largest channel difference of two pictures over every pixel.
int LargestDifference(const Image& a, const Image& b) {
    int largest = 0;
    // The loop goes only as far as the shorter picture, so a result of 0 means equal pictures only
    // when both have the same size.
    for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            largest = std::max(largest, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
    return largest;
}

// A ramp from a list of colours, for the engine alone.
class TestRamp : public engine::ColorRamp {
public:
    std::vector<glm::vec4> colors;
    bool byUp = false;
    bool replaces = true;
    // The colours are read at each call, so a test can change the list after the ramp has been
    // given to a material.
    std::vector<glm::vec4> Texels() const override { return colors; }
    bool IsEmpty() const override { return colors.empty(); }
    bool ByUpwardFacing() const override { return byUp; }
    bool ReplacesShading() const override { return replaces; }
};

class PostProcessingTest : public ::testing::Test {
protected:
    // Offscreen drawing starts before the scene is loaded, and a failure of either ends the set-up
    // and skips the test body. The scene text names no materials, so the three surfaces get theirs
    // here.
    void SetUp() override {
        renderer_ = engine_.Engine().GetSubsystem<engine::Renderer>();
        ASSERT_TRUE(renderer_->StartOffscreen(kWidth, kHeight));
        engine::Status status = engine_.LoadScene(kScene);
        ASSERT_TRUE(status.Ok()) << status.Message();
        auto grey = std::make_shared<Material>();
        grey->color = {0.5f, 0.5f, 0.5f, 1.0f};
        Renderer("Wall").SetSharedMaterial(grey);
        auto red = std::make_shared<Material>();
        red->color = {0.8f, 0.15f, 0.1f, 1.0f};
        Renderer("Red").SetSharedMaterial(red);
        auto glow = std::make_shared<Material>();
        glow->color = {0.2f, 0.2f, 0.2f, 1.0f};
        glow->EnableKeyword(Material::kEmissionKeyword);
        // The green of 2.4 is far beyond plain white and lies between the two bloom thresholds the
        // bloom test uses, 0.5 and 4.
        glow->emissionColor = {0.2f, 2.4f, 0.4f, 0.0f};
        Renderer("Glow").SetSharedMaterial(glow);
    }

    // The name must be that of a scene object with a MeshRenderer, because both lookups are
    // dereferenced without a check.
    engine::MeshRenderer& Renderer(const char* name) {
        return *engine_.World().Find(name)->GetComponent<engine::MeshRenderer>();
    }
    engine::SceneLighting& Lighting() {
        return *engine_.World().Find("Lighting")->GetComponent<engine::SceneLighting>();
    }
    // A profile with every effect off, for a test to switch on what it looks at.
    static std::shared_ptr<PostProcessProfile> Plain() {
        auto profile = std::make_shared<PostProcessProfile>();
        profile->toneMapping = profile->bloom = profile->colorGrade = profile->vignette = false;
        return profile;
    }
    // The profile stays on the lighting after the call, until the next Draw replaces it; null
    // means no profile at all. One frame is run before the capture so that the picture shows
    // whatever the test has changed since the last one.
    Image Draw(std::shared_ptr<PostProcessProfile> profile) {
        Lighting().postProcessing = std::move(profile);
        engine_.RunFrames(1);
        return renderer_->Capture();
    }

    test::TestEngine engine_;
    // Borrowed from engine_, which owns it; it is null until SetUp has run.
    engine::Renderer* renderer_ = nullptr;
};

TEST_F(PostProcessingTest, WithoutEffectsOrWithNeutralToneMappingThePictureIsTheSceneAsDrawn) {
    const Image none = Draw(nullptr);
    EXPECT_FALSE(renderer_->LastFrameStats().postProcessed);
    EXPECT_EQ(LargestDifference(Draw(Plain()), none), 0) << "every switch off";
    // The statistics describe the latest frame, so this check has to follow the Draw it is about
    // and come before the next one.
    EXPECT_FALSE(renderer_->LastFrameStats().postProcessed);

    auto neutral = Plain();
    neutral->toneMapping = true;
    // The points compared below lie on the wall, on the glowing cube and on the red cube, away
    // from outlines, where a different order of smoothing and tone mapping would show most.
    const Image toneMapped = Draw(neutral);
    EXPECT_TRUE(renderer_->LastFrameStats().postProcessed);
    // The same curve, only applied after the antialiasing instead of before it.
    for (glm::vec2 at : {glm::vec2(0.2f, 0.8f), glm::vec2(0.5f, 0.5f), glm::vec2(0.31f, 0.5f)})
        EXPECT_LE(Difference(toneMapped.PixelAtViewport(at), none.PixelAtViewport(at)), 3)
            << at.x << ", " << at.y;

    // This stays off for the rest of the test, so it comes after the draws that need effects. It
    // must win over the profile's own switches, and the picture must match the first one exactly.
    renderer_->SetPostProcessing(false);
    auto everything = std::make_shared<PostProcessProfile>();
    EXPECT_EQ(LargestDifference(Draw(everything), none), 0) << "the renderer's own switch";
}

TEST_F(PostProcessingTest, BloomSpreadsAStrongGlowOnlyAroundItAndNotAWeakOne) {
    auto withoutBloom = Plain();
    withoutBloom->toneMapping = true;
    // Copying the profile leaves bloom as the only difference between the two pictures.
    auto withBloom = std::make_shared<PostProcessProfile>(*withoutBloom);
    withBloom->bloom = true;
    withBloom->bloomIntensity = 1.0f;
    withBloom->bloomThreshold = 0.5f;
    const Image before = Draw(withoutBloom);
    const Image after = Draw(withBloom);

    // Just beside the glowing cube on the grey wall, and far away in a corner.
    const glm::vec2 beside(0.5f + 0.035f, 0.5f);
    // The glowing cube's front is 0.6 wide at a depth of 9.7, so it ends about 0.021 from the
    // middle. The sample at 0.035 is therefore on the wall, where only light spread from the cube
    // can raise the green.
    EXPECT_GT(after.PixelAtViewport(beside).y - before.PixelAtViewport(beside).y, 12);
    EXPECT_LE(
        Difference(after.PixelAtViewport({0.95f, 0.9f}), before.PixelAtViewport({0.95f, 0.9f})), 2);
    EXPECT_LE(
        Difference(after.PixelAtViewport({0.33f, 0.5f}), before.PixelAtViewport({0.33f, 0.5f})), 3)
        << "the red cube, without emission, does not bloom";

    // The same profile is changed in place, which is harmless to the two pictures already
    // captured. The threshold is now above the cube's strongest emission of 2.4.
    withBloom->bloomThreshold = 4.0f;
    EXPECT_LE(Difference(Draw(withBloom).PixelAtViewport(beside), before.PixelAtViewport(beside)),
              2)
        << "a glow below the threshold stays crisp";
}

TEST_F(PostProcessingTest, EachEffectChangesThePictureItsOwnWay) {
    // The profiles below are copies of this one with one effect added, so a difference from the
    // plain picture belongs to that effect.
    auto base = Plain();
    base->toneMapping = true;
    const Image plain = Draw(base);
    // A point on bare grey wall, and below it one on the red cube, for the effects that need a
    // coloured surface.
    const glm::vec2 wall(0.8f, 0.7f);
    const glm::vec2 red(0.33f, 0.5f);

    auto brighter = std::make_shared<PostProcessProfile>(*base);
    brighter->exposure = 1.0f;
    EXPECT_GT(Brightness(Draw(brighter).PixelAtViewport(wall)),
              Brightness(plain.PixelAtViewport(wall)) + 60);

    auto filmic = std::make_shared<PostProcessProfile>(*base);
    filmic->toneMapper = PostProcessProfile::ToneMapper::Filmic;
    // Only a difference is asked for, in either direction, since a filmic curve may brighten or
    // darken a given grey.
    EXPECT_GT(Difference(Draw(filmic).PixelAtViewport(wall), plain.PixelAtViewport(wall)), 4);

    auto grey = std::make_shared<PostProcessProfile>(*base);
    grey->colorGrade = true;
    grey->saturation = 0.0f;
    glm::u8vec4 unsaturated = Draw(grey).PixelAtViewport(red);
    EXPECT_LE(std::abs(unsaturated.x - unsaturated.z), 2) << "no colour left";
    // Shows that the sample was strongly red to begin with; otherwise equal channels would prove
    // nothing about the saturation.
    EXPECT_GT(plain.PixelAtViewport(red).x - plain.PixelAtViewport(red).z, 60);

    auto lifted = std::make_shared<PostProcessProfile>(*base);
    lifted->colorGrade = true;
    // Blue is the only tint channel above zero, so the check reads blue alone.
    lifted->shadowTint = {0.0f, 0.0f, 0.3f, 1.0f};
    EXPECT_GT(Draw(lifted).PixelAtViewport(wall).z, plain.PixelAtViewport(wall).z + 20);

    auto vignette = std::make_shared<PostProcessProfile>(*base);
    vignette->vignette = true;
    vignette->vignetteIntensity = 0.8f;
    const Image framed = Draw(vignette);
    // The sample is about 10 pixels from the left and bottom edges. Its counterpart below is near
    // the middle but past the glowing cube, so both are on the wall.
    EXPECT_LT(Brightness(framed.PixelAtViewport({0.02f, 0.04f})),
              Brightness(plain.PixelAtViewport({0.02f, 0.04f})) - 60)
        << "a corner darkens";
    EXPECT_LE(
        Difference(framed.PixelAtViewport({0.56f, 0.45f}), plain.PixelAtViewport({0.56f, 0.45f})),
        3)
        << "the middle does not";
}

TEST_F(PostProcessingTest, ASkyMaterialFillsTheBackgroundAndAPlainMaterialItsColour) {
    // The wall fills the whole view and would hide the background.
    engine_.World().Find("Wall")->SetActive(false);
    auto sky = std::make_shared<engine::SkyMaterial>();
    sky->topColor = {0.1f, 0.2f, 0.8f, 1.0f};
    sky->horizonColor = {0.9f, 0.5f, 0.2f, 1.0f};
    sky->bottomColor = {0.2f, 0.6f, 0.2f, 1.0f};
    // The horizon lies at mid-height, so the samples at 0.95 and 0.05 are 0.45 away from it, well
    // beyond the width of 0.2. At x = 0.85 none of them meets a cube.
    sky->horizonHeight = 0.5f;
    sky->horizonWidth = 0.2f;
    Lighting().skybox = sky;
    const Image drawn = Draw(nullptr);
    // The background's own faint vignette darkens the edges a little.
    glm::u8vec4 top = drawn.PixelAtViewport({0.85f, 0.95f});
    glm::u8vec4 horizon = drawn.PixelAtViewport({0.85f, 0.5f});
    glm::u8vec4 bottom = drawn.PixelAtViewport({0.85f, 0.05f});
    // The limits compare two channels of one pixel, so an even darkening of the background hardly
    // affects them. The sky's top, for example, has blue at 0.8 against red at 0.1.
    EXPECT_GT(top.z, top.x + 100);
    EXPECT_GT(horizon.x, horizon.z + 100);
    EXPECT_GT(bottom.y, bottom.x + 60);

    auto flat = std::make_shared<Material>();
    flat->color = {0.7f, 0.3f, 0.6f, 1.0f};
    Lighting().skybox = flat;
    glm::u8vec4 filled = Draw(nullptr).PixelAtViewport({0.85f, 0.9f});
    // Undimmed, the colour would be about 179, 77, 153. The expected values are some 4.5 percent
    // lower for the background's vignette, and the tolerance of 14 covers both.
    EXPECT_LE(Difference(filled, {170, 73, 146, 255}), 14);
}

TEST_F(PostProcessingTest, ShadowColourFillsTheShadowAndARampShadesInItsColours) {
    // The red cube throws its shadow on the wall behind it.
    engine_.World().Find("Sun")->GetTransform().SetEulerAngles({0, 0, 0});
    auto* sun = engine_.World().Find("Sun")->GetComponent<engine::DirectionalLight>();
    sun->shadows = engine::DirectionalLight::Shadows::Hard;
    sun->shadowStrength = 1.0f;
    // Little ambient light keeps the shadow dark, so that a colour added to it stands out.
    Lighting().ambientIntensity = 0.2f;
    // Seen from the camera, the shadow falls a little right of the cube itself.
    const glm::vec2 shadow(0.363f, 0.5f);
    // The shadow is centred at x = -2.5 on the wall's face, 12.5 from the camera, where the view
    // is about 18.2 wide: 0.5 - 2.5 / 18.2 is about 0.363. The cube, being nearer, ends at about
    // 0.328 and leaves that point in view.
    Renderer("Red").GetTransform().SetLocalScale({0.8f, 0.8f, 0.8f});
    Renderer("Red").GetTransform().SetPosition({-2.5f, 0, -2});
    const glm::u8vec4 black = Draw(nullptr).PixelAtViewport(shadow);
    Lighting().shadowColor = {0.0f, 0.0f, 1.0f, 1.0f};
    const glm::u8vec4 blue = Draw(nullptr).PixelAtViewport(shadow);
    EXPECT_GT(blue.z, black.z + 40);
    // The new shadow colour has no red, so a change in red would mean that more than the shadow's
    // colour had changed.
    EXPECT_LE(std::abs(blue.x - black.x), 3);

    // A white wall shaded through a ramp whose lit end is green.
    auto ramp = std::make_shared<TestRamp>();
    ramp->colors = {{0.1f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}};
    auto white = std::make_shared<Material>();
    white->ramp = ramp;
    Renderer("Wall").SetSharedMaterial(white);
    // Takes the blue back out, so that the ramp alone colours the wall.
    Lighting().shadowColor = {0.0f, 0.0f, 0.0f, 1.0f};
    glm::u8vec4 lit = Draw(nullptr).PixelAtViewport({0.8f, 0.7f});
    EXPECT_GT(lit.y, lit.x + 60) << "the light takes the ramp's colour";

    Renderer("Wall").SetSharedMaterial(std::make_shared<Material>());
    // The reference for the last check: the same wall with a default material and no ramp.
    glm::u8vec4 smooth = Draw(nullptr).PixelAtViewport({0.8f, 0.7f});
    ramp->colors.clear();
    // The emptied ramp goes on a new material, which differs from the reference material only in
    // having a ramp at all.
    auto again = std::make_shared<Material>();
    again->ramp = ramp;
    Renderer("Wall").SetSharedMaterial(again);
    EXPECT_LE(Difference(Draw(nullptr).PixelAtViewport({0.8f, 0.7f}), smooth), 1)
        << "an empty ramp leaves the usual shading";
}

}  // namespace
