#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "support/TestEngine.h"

namespace {

using engine::MeshRenderer;

struct VisibilityCase {
    const char* name;
    glm::vec3 position;
    glm::vec3 scale;
    engine::PrimitiveMesh mesh;
    bool visible;
};

// The camera stands at z = -20 looking along +z with the levels' 30 degree view on a 2340 x 1080
// screen: 23.2 x 10.7 units at the play plane.
TEST(VisibilityTest, RenderersKnowWhetherTheMainCameraSawThemLastFrame) {
    // At the play plane the view reaches 11.6 units sideways and 5.36 up and down. The cube at
    // 11.8 spans 11.3 to 12.3 and is partly inside, while the one at 13.0 starts at 12.5. The
    // floor's left end is at 20 - 15 = 5. The capsule needs a half-height above the cube's 0.5,
    // which would reach only -5.7.
    const std::vector<VisibilityCase> cases = {
        {"in the middle", {0, 0, 0}, {1, 1, 1}, engine::PrimitiveMesh::Cube, true},
        {"at the right edge, half inside",
         {11.8f, 0, 0},
         {1, 1, 1},
         engine::PrimitiveMesh::Cube,
         true},
        {"just past the right edge", {13.0f, 0, 0}, {1, 1, 1}, engine::PrimitiveMesh::Cube, false},
        {"above the top", {0, 7.0f, 0}, {1, 1, 1}, engine::PrimitiveMesh::Sphere, false},
        {"a long floor reaching in", {20.0f, 0, 0}, {30, 1, 1}, engine::PrimitiveMesh::Cube, true},
        {"behind the camera", {0, 0, -25}, {1, 1, 1}, engine::PrimitiveMesh::Cube, false},
        {"beyond the far plane", {0, 0, 1200}, {1, 1, 1}, engine::PrimitiveMesh::Cube, false},
        {"a capsule peeking from below",
         {0, -6.2f, 0},
         {1, 1, 1},
         engine::PrimitiveMesh::Capsule,
         true},
    };
    test::TestEngine engine;
    engine.Engine().GetSubsystem<engine::Renderer>()->SetScreenSize(2340, 1080);
    engine::Object& cameraObject = engine.CreateObject("Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0, 0, -20});
    cameraObject.AddComponent<engine::Camera>().fieldOfView = 30;

    // Kept in the order of the cases, so index i means the same object in both lists and the steps
    // below can pick renderers by number.
    std::vector<MeshRenderer*> renderers;
    for (const VisibilityCase& c : cases) {
        engine::Object& object = engine.CreateObject(c.name);
        object.GetTransform().SetPosition(c.position);
        object.GetTransform().SetLocalScale(c.scale);
        renderers.push_back(&object.AddComponent<MeshRenderer>());
        renderers.back()->mesh = c.mesh;
        EXPECT_FALSE(renderers.back()->IsVisible()) << "nothing is seen before a frame";
    }
    engine.RunFrames(1);
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(renderers[i]->IsVisible(), cases[i].visible) << cases[i].name;

    // Moving into view counts from the next frame; switching off hides at once.
    renderers[2]->GetTransform().SetPosition({0, 2, 0});
    EXPECT_FALSE(renderers[2]->IsVisible());
    engine.RunFrames(1);
    EXPECT_TRUE(renderers[2]->IsVisible());
    renderers[0]->SetEnabled(false);
    EXPECT_FALSE(renderers[0]->IsVisible());
    renderers[1]->GetObject().SetActive(false);
    engine.RunFrames(1);
    EXPECT_FALSE(renderers[1]->IsVisible());

    // Without a main camera nothing is seen.
    cameraObject.SetActive(false);
    engine.RunFrames(1);
    // This includes the renderer that was visible a moment ago, so a frame without a camera must
    // clear old results too.
    for (MeshRenderer* renderer : renderers)
        EXPECT_FALSE(renderer->IsVisible());
}

// A run that draws nothing works visibility out only once something asks: until then its frames
// skip the pass; the first question is answered at once, and later ones as the last frame saw.
TEST(VisibilityTest, UndrawnFramesSkipThePassUntilVisibilityIsAskedFor) {
    test::TestEngine engine;
    auto& renderer = *engine.Engine().GetSubsystem<engine::Renderer>();
    engine::Object& cameraObject = engine.CreateObject("Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0, 0, -20});
    cameraObject.AddComponent<engine::Camera>().fieldOfView = 30;
    engine::Object& box = engine.CreateObject("Box");
    auto& seen = box.AddComponent<MeshRenderer>();
    engine.RunFrames(2);
    EXPECT_EQ(renderer.LastFrameStats().renderers, 0) << "no pass while nobody asks";

    EXPECT_TRUE(seen.IsVisible()) << "the first question is worked out at once";
    EXPECT_EQ(renderer.LastFrameStats().renderers, 1);
    box.GetTransform().SetPosition({40, 0, 0});
    EXPECT_TRUE(seen.IsVisible()) << "later ones answer as the last frame saw";
    engine.RunFrames(1);
    EXPECT_FALSE(seen.IsVisible());
}

}  // namespace
