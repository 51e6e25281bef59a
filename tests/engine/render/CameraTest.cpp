/*
 * Checks how a camera maps world points to the viewport and screen and back, how it follows the
 * screen size, and which camera counts as the main one. The mapping runs from a table: a case sets
 * the screen and camera, projects one point, compares it with worked values and, if the point lies
 * in front, returns to it through the inverse calls and rays. Viewport x and y run from 0 at the
 * bottom left to 1, and z is depth along the view. Each test builds its own engine, so cameras do
 * not carry over.
 */
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "support/TestEngine.h"

namespace {

using engine::Camera;

struct ViewportCase {
    const char* name;
    glm::vec3 cameraPosition;
    glm::vec3 cameraEuler;
    // In degrees, from the bottom of the view to the top; the width follows from the screen's
    // shape.
    float fieldOfView;
    // For the viewport point only the ratio of the two counts: 200 x 100 makes the view twice as
    // wide as it is tall.
    glm::ivec2 screen;
    glm::vec3 point;
    // Worked out by hand from the view's half extents at the point's depth.
    glm::vec3 expected;
};

// A failing case says which.
void PrintTo(const ViewportCase& c, std::ostream* out) {
    *out << '"' << c.name << '"';
}

// Half extents at depth d: tan(fov / 2) * d up and down, times width / height across.
const std::vector<ViewportCase> kViewportCases = {
    {"straight ahead is the centre",
     {0, 0, -10},
     {0, 0, 0},
     90,
     {200, 100},
     {0, 0, 0},
     {0.5f, 0.5f, 10.0f}},
    // fov 90 at d = 10: 10 up, 20 across; x = 5 is a quarter of the half width.
    {"right of centre", {0, 0, -10}, {0, 0, 0}, 90, {200, 100}, {5, 0, 0}, {0.625f, 0.5f, 10.0f}},
    {"above centre", {0, 0, -10}, {0, 0, 0}, 90, {200, 100}, {0, 5, 0}, {0.5f, 0.75f, 10.0f}},
    {"bottom-left corner",
     {0, 0, -10},
     {0, 0, 0},
     90,
     {200, 100},
     {-20, -10, 0},
     {0.0f, 0.0f, 10.0f}},
    // The levels' framing: fov 30 from 20 units, 2340 x 1080: 10.718 tall, 23.222 wide.
    {"level framing, right edge",
     {0, 0, -20},
     {0, 0, 0},
     30,
     {2340, 1080},
     {11.611f, 0, 0},
     {1.0f, 0.5f, 20.0f}},
    {"level framing, a button",
     {3, 2, -20},
     {0, 0, 0},
     30,
     {2340, 1080},
     {-2.0f, 4.0f, 0},
     {0.5f - 5.0f / 23.222f, 0.5f + 2.0f / 10.718f, 20.0f}},
    {"depth counts along the view, not the distance",
     {0, 0, -10},
     {0, 0, 0},
     90,
     {100, 100},
     {10, 0, 0},
     {1.0f, 0.5f, 10.0f}},
    {"behind the camera has negative depth",
     {0, 0, -10},
     {0, 0, 0},
     60,
     {100, 100},
     {0, 0, -15},
     {0.5f, 0.5f, -5.0f}},
    // Turned 90 degrees about y the camera looks along +x, and its right is -z.
    {"turned camera", {0, 0, 0}, {0, 90, 0}, 90, {200, 100}, {10, 0, -5}, {0.625f, 0.5f, 10.0f}},
    // Tilted 45 degrees down (positive x), a point straight below ahead is at the centre.
    {"tilted camera", {0, 10, 0}, {45, 0, 0}, 60, {100, 100}, {0, 0, 10}, {0.5f, 0.5f, 14.142136f}},
};

class CameraViewportTest : public ::testing::TestWithParam<ViewportCase> {};

TEST_P(CameraViewportTest, ProjectsToTheHandWorkedViewportPoint) {
    const ViewportCase& c = GetParam();
    test::TestEngine engine;
    // The aspect comes from the renderer's screen size, so this has to be set before anything is
    // projected.
    engine.Engine().GetSubsystem<engine::Renderer>()->SetScreenSize(c.screen.x, c.screen.y);
    engine::Object& object = engine.CreateObject("Camera");
    object.GetTransform().SetPosition(c.cameraPosition);
    object.GetTransform().SetEulerAngles(c.cameraEuler);
    Camera& camera = object.AddComponent<Camera>();
    camera.fieldOfView = c.fieldOfView;

    glm::vec3 viewport = camera.WorldToViewportPoint(c.point);
    EXPECT_NEAR(viewport.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(viewport.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(viewport.z, c.expected.z, 1e-4f);

    // A point behind the camera, such as the case with depth -5, is left out: a ray through its
    // viewport point leads away from it, so the forward check below would fail.
    if (c.expected.z > 0.0f) {
        // The way back: the world point at that viewport point and depth, and the ray through it.
        glm::vec3 back = camera.ViewportToWorldPoint(viewport);
        EXPECT_LT(glm::length(back - c.point), 1e-3f);
        engine::Ray ray = camera.ViewportPointToRay(glm::vec2(viewport));
        glm::vec3 toPoint = c.point - ray.origin;
        // For a unit direction the cross product's length is the point's distance from the ray.
        // Scaling the limit by the length of toPoint makes it an angle: 10 units away, 0.01 is
        // allowed.
        EXPECT_LT(glm::length(glm::cross(ray.direction, toPoint)), 1e-3f * glm::length(toPoint));
        // A ray pointing exactly backwards has a zero cross product too; the sign of the dot
        // product rules it out.
        EXPECT_GT(glm::dot(ray.direction, toPoint), 0.0f);
        glm::vec3 screen = camera.WorldToScreenPoint(c.point);
        engine::Ray screenRay = camera.ScreenPointToRay(glm::vec2(screen));
        // Going through pixels must give the same ray as going through the viewport.
        EXPECT_LT(glm::length(screenRay.direction - ray.direction), 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CameraViewportTest, ::testing::ValuesIn(kViewportCases),
                         [](const auto& testInfo) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "right of centre" becomes "right_of_centre". Two cases
                             // must not end up with the same name after this replacement.
                             std::string name = testInfo.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(CameraTest, ScreenSizeFollowsTheRenderer) {
    test::TestEngine engine;
    engine::Renderer& renderer = *engine.Engine().GetSubsystem<engine::Renderer>();
    Camera& camera = engine.CreateObject("Camera").AddComponent<Camera>();
    // No size has been set yet, so these are the sizes the test engine starts with.
    EXPECT_EQ(camera.PixelWidth(), 1170);
    EXPECT_EQ(camera.PixelHeight(), 540);
    // The camera already exists at this point, so it has to follow the renderer rather than keep
    // the size it was created with.
    renderer.SetScreenSize(2340, 1080);
    EXPECT_EQ(camera.PixelWidth(), 2340);
    EXPECT_EQ(engine::Screen::Height(), 1080);
    EXPECT_NEAR(camera.Aspect(), 2340.0f / 1080.0f, 1e-6f);
}

TEST(CameraTest, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    test::TestEngine engine;
    EXPECT_EQ(Camera::Main(), nullptr);
    engine::Object& untagged = engine.CreateObject("Side");
    untagged.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr);

    engine::Object& first = engine.CreateObject("First");
    first.SetTag("MainCamera");
    Camera& firstCamera = first.AddComponent<Camera>();
    engine::Object& second = engine.CreateObject("Second");
    second.SetTag("MainCamera");
    Camera& secondCamera = second.AddComponent<Camera>();
    // Both cameras are tagged and enabled, so the one created first is chosen.
    EXPECT_EQ(Camera::Main(), &firstCamera);

    firstCamera.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &secondCamera);
    // Deactivating the object rules its camera out just as disabling the component did for the
    // first one.
    second.SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // The first camera comes back into the choice as soon as it is enabled.
    firstCamera.SetEnabled(true);
    EXPECT_EQ(Camera::Main(), &firstCamera);
    // DestroyNow takes effect without running a frame. The second object is still inactive and the
    // side camera has no tag, so none is left.
    engine.World().DestroyNow(first);
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
