/*
 * Checks where the single-target camera stands after a frame, for a table of targets and start
 * positions, and then what it does when its target moves, is destroyed or was never set. Each test
 * sets up the component before running the first frame. The camera reaches its place within one
 * frame, so no test waits for it to settle.
 */
#include <glm/glm.hpp>
#include <glm/gtx/io.hpp>
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "game/camera/CameraMovement.h"
#include "game/support/GameTestEngine.h"

namespace {

// A framing used by every case: the camera stays within x -5..5 and at or above y 2.
void Configure(game::CameraMovement& movement) {
    movement.yOffset = 2.0f;
    movement.minX = -5.0f;
    movement.maxX = 5.0f;
}

engine::Object& MakeCamera(test::GameTestEngine& engine, const glm::vec3& start) {
    engine::Object& camera = engine.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>();
    camera.GetTransform().SetPosition(start);
    // A tilt that isn't zero, so the rotation check would notice a camera that is reset or turned
    // towards its target.
    camera.GetTransform().SetEulerAngles({9.0f, 0.0f, 0.0f});
    return camera;
}

TEST(CameraMovementTest, FramesTheTargetWithinTheBoundsAndAboveTheFloor) {
    struct Case {
        const char* what;
        glm::vec3 cameraStart;
        bool yIsFixed;
        glm::vec3 target;
        glm::vec3 expected;
    };
    // With the shared framing, x is the target's x cut to -5..5 and y is the target's y plus 2,
    // but at least 2: a target at (1, -3) would give y -1, which is raised to 2. With yIsFixed the
    // start height takes the place of the target's height plus offset, under the same lower limit,
    // so 0.5 becomes 2. The depth stays that of the camera's start.
    const Case cases[] = {
        {"inside the bounds: x, and y plus the offset; the target's depth is ignored",
         {0, 4, -20},
         false,
         {3, 1.5f, 7},
         {3, 3.5f, -20}},
        {"a target below the ground line leaves the camera at yOffset",
         {0, 4, -20},
         false,
         {1, -3, 0},
         {1, 2, -20}},
        {"beyond maxX the camera holds at maxX", {0, 4, -18}, false, {9, 0, 0}, {5, 2, -18}},
        {"beyond minX the camera holds at minX", {0, 4, -20}, false, {-7.5f, 4, 0}, {-5, 6, -20}},
        {"yIsFixed keeps the start height", {0, 4, -20}, true, {2, 10, 0}, {2, 4, -20}},
        {"yIsFixed with a start height below yOffset jumps to yOffset",
         {0, 0.5f, -20},
         true,
         {2, 10, 0},
         {2, 2, -20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::GameTestEngine engine;
        engine::Object& target = engine.CreateObject("Target");
        target.GetTransform().SetPosition(c.target);
        engine::Object& camera = MakeCamera(engine, c.cameraStart);
        glm::quat rotation = camera.GetTransform().Rotation();
        auto& movement = camera.AddComponent<game::CameraMovement>();
        Configure(movement);
        movement.yIsFixed = c.yIsFixed;
        movement.target = target;

        engine.RunFrames(1);
        glm::vec3 position = camera.GetTransform().Position();
        EXPECT_EQ(position, c.expected);
        EXPECT_EQ(camera.GetTransform().Rotation(), rotation) << "the camera never turns";
        // These fields keep the start position and don't follow the camera: in the first case it
        // rises to 3.5 while movement.y stays 4.
        EXPECT_EQ(movement.y, c.cameraStart.y);
        EXPECT_EQ(movement.z, c.cameraStart.z);
    }
}

TEST(CameraMovementTest, FollowsEachFrameAndStaysWhenTheTargetIsGone) {
    test::GameTestEngine engine;
    engine::Object& target = engine.CreateObject("Target");
    engine::Object& camera = MakeCamera(engine, {0, 4, -20});
    auto& movement = camera.AddComponent<game::CameraMovement>();
    Configure(movement);
    movement.target = target;
    engine.RunFrames(1);

    target.GetTransform().SetPosition({-1.25f, 0.75f, 0});
    engine.RunFrames(1);
    // The height is 0.75 + 2. These numbers have exact float values, so the exact comparison
    // holds.
    EXPECT_EQ(camera.GetTransform().Position(), glm::vec3(-1.25f, 2.75f, -20));

    engine.World().Destroy(target);
    // Losing a target that was once set is not an error: the camera keeps its last place and the
    // log stays empty. Only a target that was never set is reported, as the next test shows.
    engine.RunFrames(2);
    EXPECT_EQ(camera.GetTransform().Position(), glm::vec3(-1.25f, 2.75f, -20));
    EXPECT_TRUE(engine.Log().ErrorLines().empty());
}

TEST(CameraMovementTest, AMissingTargetIsReportedOnceAndTheCameraStays) {
    test::GameTestEngine engine;
    // The start height of 0.5 is below yOffset on purpose. If the camera still applied its lower
    // limit without a target, it would jump to 2.
    engine::Object& camera = MakeCamera(engine, {1, 0.5f, -20});
    Configure(camera.AddComponent<game::CameraMovement>());
    engine.RunFrames(3);
    EXPECT_EQ(camera.GetTransform().Position(), glm::vec3(1, 0.5f, -20));
    EXPECT_EQ(engine.Log().ErrorLines(),
              (std::vector<std::string>{
                  "CameraMovement on Main Camera has no target and stays where it is"}));
}

}  // namespace
