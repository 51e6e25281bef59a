// Draws small fixture scenes offscreen (SDL's offscreen driver, EGL) and checks the pictures.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenLayout.h"
#include "engine/render/gpu/GpuRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "support/TestEngine.h"

// Only this test reads PNG files back; the engine itself only writes them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wshadow"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

using engine::Image;
using engine::Material;
using engine::MeshRenderer;
using engine::Renderer;

// Pictures are checked in 8-bit RGBA pixels of this 2:1 size. Rows are counted from the bottom, so
// the upper half of the screen is y from 160 to 319.
constexpr int kWidth = 640;
constexpr int kHeight = 320;

// A dark room: the camera 10 units back, a red cube right of centre and its twin (same shared
// material) on the left, a white "8" standing in the world above the twin, and a big white "HI"
// label in the top-left corner of the screen.
constexpr const char* kFixture = R"({"objects": [
    {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
        {"type": "Camera", "fieldOfView": 40, "backgroundColor": [0.08, 0.09, 0.12]}]},
    {"name": "Sun", "rotation": [35, -25, 0], "components": [
        {"type": "DirectionalLight", "shadows": "none"}]},
    {"name": "Cube", "position": [1.6, -0.4, 0], "components": [{"type": "MeshRenderer"}]},
    {"name": "Twin", "position": [-1.6, -0.4, 0], "components": [{"type": "MeshRenderer"}]},
    {"name": "Sign", "position": [-1.6, 1.6, 0], "components": [
        {"type": "TextMesh", "text": "8", "fontSize": 1.2, "bold": true}]},
    {"name": "Label", "components": [
        {"type": "ScreenLabel", "text": "HI", "anchor": "topLeft", "offset": [60, 60],
         "fontSize": 240, "shadow": false}]}
]})";

// Gives the object's centre as a fraction of the picture, x to the right and y up, and drops the
// depth. The object must exist and a main camera must be active, since neither pointer is checked.
// Multiply by kWidth and kHeight to get pixels.
glm::vec2 Projected(test::TestEngine& engine, const char* name) {
    glm::vec3 position = engine.World().Find(name)->GetTransform().Position();
    return glm::vec2(engine::Camera::Main()->WorldToViewportPoint(position));
}

// All three channels must be bright, so the red cubes, magenta error text and half-covered letter
// edges do not count as ink.
bool IsWhiteInk(glm::u8vec4 pixel) {
    return pixel.x > 170 && pixel.y > 170 && pixel.z > 170;
}

class OffscreenRenderTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can use renderer_
    // without checking it. The message shows the first logged error, and the empty check avoids
    // indexing a log that has none.
    void SetUp() override {
        renderer_ = engine_.Engine().GetSubsystem<Renderer>();
        ASSERT_NE(renderer_, nullptr);
        ASSERT_TRUE(renderer_->StartOffscreen(kWidth, kHeight))
            << (engine_.Log().ErrorLines().empty() ? "" : engine_.Log().ErrorLines()[0]);
    }

    // Loads the scene above and gives both cubes one Material object, so a change made through
    // red_ reaches both. A test that wants to alter one cube alone goes through that renderer's
    // Material() instead.
    void LoadFixture() {
        engine::Status status = engine_.LoadScene(kFixture);
        ASSERT_TRUE(status.Ok()) << status.Message();
        red_ = std::make_shared<Material>();
        red_->color = {0.85f, 0.12f, 0.1f, 1.0f};
        for (const char* name : {"Cube", "Twin"})
            engine_.World().Find(name)->GetComponent<MeshRenderer>()->SetSharedMaterial(red_);
    }

    test::TestEngine engine_;
    // Borrowed from engine_, which owns the subsystem; only valid while engine_ lives.
    Renderer* renderer_ = nullptr;
    std::shared_ptr<Material> red_;
};

TEST_F(OffscreenRenderTest, TheCubesColourShowsAtItsProjectedPositionAndTheLabelReads) {
    LoadFixture();
    // A frame has to be drawn before Capture has a picture of the scene to read.
    engine_.RunFrames(1);
    Image image = renderer_->Capture();
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);

    glm::u8vec4 cube = image.PixelAtViewport(Projected(engine_, "Cube"));
    EXPECT_GT(cube.x, 100) << "lit red expected, got " << int(cube.x) << "," << int(cube.y) << ","
                           << int(cube.z);
    // The material's red is about 7 times its green and 8.5 times its blue. Asking for 2.5 leaves
    // room for what the lighting does to the colour.
    EXPECT_GT(cube.x, 2.5f * cube.y);
    EXPECT_GT(cube.x, 2.5f * cube.z);
    // Half a cube's width beside it there is only the dark background.
    glm::u8vec4 beside = image.PixelAtViewport(Projected(engine_, "Cube") + glm::vec2(0.12f, 0));
    // The brightest background channel is 0.12, about 31 of 255, so 60 passes the background but
    // not a lit red face.
    EXPECT_LT(std::max({beside.x, beside.y, beside.z}), 60);

    // The world text stands above the twin cube.
    glm::vec2 sign = Projected(engine_, "Sign");
    // Counts white pixels in a window 41 wide and 51 high around the sign's centre. With a 40
    // degree view from 10 units, (-1.6, 1.6) lands near pixel (250, 230), well inside the picture.
    int signInk = 0;
    for (int dy = -25; dy <= 25; ++dy)
        for (int dx = -20; dx <= 20; ++dx)
            signInk += IsWhiteInk(image.PixelAt(static_cast<int>(sign.x * kWidth) + dx,
                                                static_cast<int>(sign.y * kHeight) + dy));
    EXPECT_GT(signInk, 60) << "the world text's strokes";

    // The label: separate strokes of H and I (three across the upper half of the letters), of
    // the size asked for, at the top-left corner where it was anchored, with soft edges.
    engine::ScreenLayout layout = engine::ScreenLayout::Current();
    // A control of zero size collapses to the anchor point itself: 60 scaled units from the left
    // edge and 60 below the top. The letters are measured against that point.
    engine::PixelRect anchorPoint = layout.Place(engine::Anchor::TopLeft, {60, 60}, {0, 0});
    // The authored font size in screen pixels. The limits below are fractions of it, so they
    // follow the layout's scale.
    float linePixels = 240.0f * layout.Scale();
    // The bounds start at the opposite extremes so that the first ink pixel replaces them. If no
    // ink is found, the width stays negative and the checks below fail.
    int maxRuns = 0, inkLeft = kWidth, inkRight = 0, inkTop = 0, inkBottom = kHeight, soft = 0;
    // The sign's "8" stands further right; the label lies in the left 30% of the top half.
    for (int y = kHeight / 2; y < kHeight; ++y) {
        // A run is an unbroken stretch of ink within one row. A row above H's crossbar reads ink,
        // gap, ink, gap, ink and gives 3; a row through the crossbar joins the stems and gives 2.
        // That is why the largest count over the rows is kept.
        int runs = 0;
        bool inRun = false;
        // The scan stops before column 192. The twin cube rises a few rows above the middle, but
        // its left edge is near column 223, so its red cannot be taken for soft letter edges.
        for (int x = 0; x < kWidth * 3 / 10; ++x) {
            glm::u8vec4 pixel = image.PixelAt(x, y);
            bool ink = IsWhiteInk(pixel);
            if (ink && !inRun)
                ++runs;
            inRun = ink;
            if (ink) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
                // Rows grow upward, so the top of the letters is the largest y and the bottom the
                // smallest.
                inkTop = std::max(inkTop, y);
                inkBottom = std::min(inkBottom, y);
            } else if (pixel.x > 50 && pixel.x < 150) {
                // Red between 50 and 150 lies above the background's 20 and below the ink limit of
                // 170, which leaves the partly covered pixels along the strokes.
                ++soft;
            }
        }
        maxRuns = std::max(maxRuns, runs);
    }
    EXPECT_EQ(maxRuns, 3) << "H's two stems and the I";
    EXPECT_NEAR(inkLeft, anchorPoint.x, linePixels * 0.2f);
    EXPECT_LT(inkTop, anchorPoint.y);
    // The text hangs down from the anchor: its ink starts below that point, but by less than 0.4
    // of a line.
    EXPECT_GT(inkTop, anchorPoint.y - linePixels * 0.4f);
    // Capitals stand about 0.63 of a line tall in DejaVu Sans.
    EXPECT_NEAR(inkTop - inkBottom, 0.63f * linePixels, 0.12f * linePixels);
    EXPECT_GT(inkRight - inkLeft, 0.6f * linePixels);
    EXPECT_GT(soft, 20) << "antialiased edges";
}

TEST_F(OffscreenRenderTest, ScreenshotsArePngFilesOfTheFrame) {
    LoadFixture();
    engine_.RunFrames(1);
    // The process id keeps test processes that run side by side from overwriting each other's
    // picture.
    std::string file = (std::filesystem::temp_directory_path() /
                        ("quarterturn-shot-" + std::to_string(::getpid()) + ".png"))
                           .string();
    ASSERT_TRUE(renderer_->Screenshot(file).Ok());
    int width = 0, height = 0, channels = 0;
    // The final 4 asks stb_image for RGBA whatever the file holds, so the bytes match the layout
    // of Image::rgba. The channels variable receives the file's own count and is not used.
    unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    Image direct = renderer_->Capture();
    size_t differing = 0;
    // Both buffers are walked with the same index, so this passes only if rgba stores its rows in
    // PNG order, top row first, even though PixelAt counts them from the bottom. A byte may differ
    // by up to 2.
    for (size_t i = 0; i < direct.rgba.size(); ++i)
        differing += std::abs(int(direct.rgba[i]) - int(pixels[i])) > 2;
    stbi_image_free(pixels);
    std::filesystem::remove(file);
    EXPECT_EQ(differing, 0u);

    // A folder that does not exist must come back as a failed Status naming the path, so that a
    // caller can report it.
    engine::Status bad = renderer_->Screenshot("/no/such/folder/shot.png");
    ASSERT_FALSE(bad.Ok());
    EXPECT_NE(bad.Message().find("/no/such/folder/shot.png"), std::string::npos);
}

TEST_F(OffscreenRenderTest, SwitchingEmissionOnChangesThePictureWhereTheCubeIs) {
    LoadFixture();
    engine_.RunFrames(1);
    Image before = renderer_->Capture();

    // Material() gives this renderer its own copy in place of the shared one, which is what keeps
    // the glow off the twin. The reference is kept so that the same copy can be switched back
    // later.
    Material& own = engine_.World().Find("Cube")->GetComponent<MeshRenderer>()->Material();
    own.EnableKeyword(Material::kEmissionKeyword);
    own.SetColor(Material::kEmissionColor, {0.0f, 0.9f, 0.2f, 0.0f});
    engine_.RunFrames(1);
    Image after = renderer_->Capture();

    // Nothing moves between the frames, so one projected point serves all three pictures.
    glm::vec2 cube = Projected(engine_, "Cube");
    glm::u8vec4 was = before.PixelAtViewport(cube);
    glm::u8vec4 now = after.PixelAtViewport(cube);
    // The emission's green is 0.9, about 230 of 255, so a rise of 80 is a cautious lower limit.
    EXPECT_GT(int(now.y) - int(was.y), 80) << "green glow added";
    EXPECT_GE(now.x, was.x) << "emission adds light, it does not replace the colour";

    // The twin shares the asset, not the cube's own copy: it looks the same as before.
    glm::vec2 twin = Projected(engine_, "Twin");
    glm::u8vec4 twinBefore = before.PixelAtViewport(twin);
    glm::u8vec4 twinAfter = after.PixelAtViewport(twin);
    EXPECT_LE(std::abs(int(twinAfter.y) - int(twinBefore.y)), 2);
    EXPECT_LE(std::abs(int(twinAfter.x) - int(twinBefore.x)), 2);

    // Off again: the picture returns to what it was.
    own.DisableKeyword(Material::kEmissionKeyword);
    // The emission colour is still set on the material here. The picture can only return to its
    // old look if the keyword alone decides whether the colour is used.
    engine_.RunFrames(1);
    glm::u8vec4 again = renderer_->Capture().PixelAtViewport(cube);
    EXPECT_LE(std::abs(int(again.y) - int(was.y)), 2);
}

// Thirty objects use three meshes and 14 materials: four shared ones and ten private copies. Three
// draws are enough only if objects with the same mesh are drawn together and material values are
// supplied per object rather than per draw.
TEST_F(OffscreenRenderTest, OpaqueSurfacesTakeOneDrawPerMesh) {
    engine::Object& cameraObject = engine_.CreateObject("Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0, 0, -30});
    cameraObject.AddComponent<engine::Camera>();
    engine_.CreateObject("Sun").AddComponent<engine::DirectionalLight>();
    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < 4; ++i) {
        materials.push_back(std::make_shared<Material>());
        // The four colours differ in red and blue; i = 3 gives (0.6, 0.5, 0.4).
        materials.back()->color = {0.2f * i, 0.5f, 1.0f - 0.2f * i, 1.0f};
    }
    const engine::PrimitiveMesh meshes[] = {
        engine::PrimitiveMesh::Cube, engine::PrimitiveMesh::Sphere, engine::PrimitiveMesh::Capsule};
    for (int i = 0; i < 30; ++i) {
        engine::Object& object = engine_.CreateObject("Thing" + std::to_string(i));
        // Ten columns from x = -9 to 9 and three rows at y = -3, 0 and 3, one mesh to a row. For
        // example, i = 17 is a sphere at (5, 0) with shared material 1.
        object.GetTransform().SetPosition({static_cast<float>(i % 10) * 2.0f - 9.0f,
                                           static_cast<float>(i / 10) * 3.0f - 3.0f, 0.0f});
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        renderer.mesh = meshes[i / 10];
        renderer.SetSharedMaterial(materials[i % 4]);
        // Every third one has its own copy with its own colour and glow.
        if (i % 3 == 0) {
            // Both calls must reach the same private copy, or the colour and the keyword would end
            // up on different materials.
            renderer.Material().SetColor(Material::kColor, {1, 1, 0, 1});
            renderer.Material().EnableKeyword(Material::kEmissionKeyword);
        }
    }
    engine_.RunFrames(1);
    const Renderer::Stats& stats = renderer_->LastFrameStats();
    EXPECT_EQ(stats.renderers, 30);
    // All must be in view, otherwise a low draw count could come from culling instead of from
    // grouping.
    EXPECT_EQ(stats.visibleRenderers, 30);
    EXPECT_EQ(stats.viewMeshDraws, 3);
    // The sun keeps its default shadow setting, so this is an upper limit: no more than one shadow
    // draw per mesh.
    EXPECT_LE(stats.shadowMeshDraws, 3);
}

TEST_F(OffscreenRenderTest, AMissingFontIsOneErrorAndMagentaText) {
    // The flag selects the bold face. Both paths are set before the first frame, so no text has
    // yet been drawn with a working font.
    renderer_->SetFontFile(false, "/no/such/fonts/Sans.ttf");
    renderer_->SetFontFile(true, "/no/such/fonts/Sans-Bold.ttf");
    LoadFixture();
    // Three frames rather than one: a renderer that reported the missing file on each frame would
    // log three errors and fail the count below.
    engine_.RunFrames(3);
    Image image = renderer_->Capture();
    auto errors = engine_.Log().ErrorLines();
    ASSERT_EQ(errors.size(), 1u) << "only the bold font is used";
    EXPECT_NE(errors[0].find("/no/such/fonts/Sans-Bold.ttf"), std::string::npos) << errors[0];
    int magenta = 0;
    // The upper left quarter holds both the label and the sign.
    for (int y = kHeight / 2; y < kHeight; ++y)
        for (int x = 0; x < kWidth / 2; ++x) {
            glm::u8vec4 p = image.PixelAt(x, y);
            // Adds 1 for a magenta pixel. The twin's red fails on blue and white text fails on
            // green, so neither is counted.
            magenta += p.x > 200 && p.z > 200 && p.y < 60;
        }
    EXPECT_GT(magenta, 200);
}

// The settings are a bare piece of JSON, without a comma at either end, spliced into the
// SceneLighting component. The flag tells whether the fog should hide the cube or leave its colour
// clear.
struct FogCase {
    const char* settings;
    bool fogged;
};

// The cases sit far from the middle so that the outcome is plain. By the usual formulas, density
// 2.0 over 9.5 units leaves exp(-19) of the cube, practically nothing, while 0.0001 leaves about
// 99.9%. The last case repeats the first one's distances with fog off, so only the flag can make
// the difference.
TEST_F(OffscreenRenderTest, FogCoversTheCubeByItsModeAndDistance) {
    // The cube's front face is 9.5 units from the camera.
    const FogCase cases[] = {
        {R"("fogEnabled": true, "fogMode": "linear", "fogStart": 0, "fogEnd": 5)", true},
        {R"("fogEnabled": true, "fogMode": "linear", "fogStart": 100, "fogEnd": 200)", false},
        {R"("fogEnabled": true, "fogMode": "exponential", "fogDensity": 2.0)", true},
        {R"("fogEnabled": true, "fogMode": "exponential", "fogDensity": 0.0001)", false},
        {R"("fogEnabled": true, "fogMode": "exponentialSquared", "fogDensity": 0.5)", true},
        {R"("fogEnabled": true, "fogMode": "exponentialSquared", "fogDensity": 0.001)", false},
        {R"("fogEnabled": false, "fogMode": "linear", "fogStart": 0, "fogEnd": 5)", false},
    };
    for (const FogCase& c : cases) {
        SCOPED_TRACE(c.settings);
        std::string scene = std::string(R"({"objects": [
            {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
                {"type": "Camera", "fieldOfView": 40, "backgroundColor": [0, 0, 0]}]},
            {"name": "Sun", "rotation": [20, 10, 0], "components": [
                {"type": "DirectionalLight", "shadows": "none"}]},
            {"name": "Lighting", "components": [{"type": "SceneLighting",
                "fogColor": [0.2, 0.8, 0.3], )") +
                            c.settings + R"(}]},
            {"name": "Cube", "components": [{"type": "MeshRenderer"}]}
        ]})";
        ASSERT_TRUE(engine_.LoadScene(scene).Ok());
        engine_.World().Find("Cube")->GetComponent<MeshRenderer>()->Material().color = {0.9f, 0.1f,
                                                                                        0.1f, 1};
        engine_.RunFrames(1);
        // The cube stands at the origin, straight ahead of the camera, so it covers the centre of
        // the picture.
        glm::u8vec4 pixel = renderer_->Capture().PixelAtViewport({0.5f, 0.5f});
        if (c.fogged) {
            // Full fog shows the fog colour itself: 0.2, 0.8 and 0.3 of 255 are 51, 204 and 77.
            EXPECT_NEAR(pixel.x, 51, 6);
            EXPECT_NEAR(pixel.y, 204, 6);
            EXPECT_NEAR(pixel.z, 77, 6);
        } else {
            // The cube's own red is 9 times its green, whereas the fog has more green than red, so
            // a heavily fogged pixel fails this.
            EXPECT_GT(pixel.x, 3 * pixel.y) << int(pixel.x) << "," << int(pixel.y);
        }
    }
}

TEST_F(OffscreenRenderTest, TransparentSurfacesBlendWithWhatIsBehind) {
    ASSERT_TRUE(engine_
                    .LoadScene(R"({"objects": [
        {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
            {"type": "Camera", "fieldOfView": 40, "backgroundColor": [0, 0, 0]}]},
        {"name": "Back", "position": [0, 0, 2], "scale": [3, 3, 1], "components": [
            {"type": "MeshRenderer"}]},
        {"name": "Glass", "scale": [1.5, 1.5, 1], "components": [{"type": "MeshRenderer"}]}
    ]})")
                    .Ok());
    auto& back = *engine_.World().Find("Back")->GetComponent<MeshRenderer>();
    back.Material().color = {0.1f, 0.1f, 0.9f, 1};
    // The scene has no light. Unlit surfaces show their colour directly, which allows the exact
    // sums below.
    back.Material().unlit = true;
    auto& glass = *engine_.World().Find("Glass")->GetComponent<MeshRenderer>();
    glass.Material().unlit = true;
    glass.Material().color = {0.9f, 0.1f, 0.1f, 1.0f};
    engine_.RunFrames(1);
    glm::u8vec4 opaque = renderer_->Capture().PixelAtViewport({0.5f, 0.5f});
    // The glass has blue 0.1, about 26; if the back showed through, its 230 would push the value
    // far above 40.
    EXPECT_LT(opaque.z, 40) << "an opaque front hides the back";

    // Faded to half: half of each, as a fading object looks.
    glass.Material().color.w = 0.5f;
    // Only the alpha has changed since the last frame, so the renderer must pick blending from the
    // colour itself.
    engine_.RunFrames(1);
    glm::u8vec4 blended = renderer_->Capture().PixelAtViewport({0.5f, 0.5f});
    // Red 0.9 and 0.1 are 230 and 26 of 255; equal shares of both give 128. Blue is the same sum
    // with the roles swapped.
    EXPECT_NEAR(blended.x, (230 + 26) / 2, 8);
    EXPECT_NEAR(blended.z, (26 + 230) / 2, 8);
}

TEST(ShaderTest, EveryShaderCompilesAsGlsl330AndAsGlslEs300) {
    for (bool gles : {false, true}) {
        SCOPED_TRACE(gles ? "GLSL ES 3.00" : "GLSL 3.30 core");
        std::string error;
        // The context is created before the GpuRenderer and outlives it, since GL calls need a
        // current context. If creation fails, the test stops here with the reason in error.
        std::unique_ptr<engine::OffscreenContext> context =
            engine::OffscreenContext::Create(error, gles);
        ASSERT_TRUE(context) << error;
        engine::GpuRenderer gpu;
        EXPECT_TRUE(gpu.Init(gles, error)) << error;
        EXPECT_TRUE(gpu.Resize(64, 32, error)) << error;
        // Frees the GL objects while their context still exists; the next round makes a new
        // context for the other dialect.
        gpu.Release();
    }
}

}  // namespace
