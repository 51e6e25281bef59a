/*
 * Checks the camera that follows the mean position of a level's roster. The helpers build a level
 * manager and characters that are switched off, so positions and roster change only when a test
 * changes them, and a camera with known limits. Each test then runs a frame and compares positions
 * exactly. The expected x is the mean x held between minX and maxX, the expected y is the mean y,
 * not below 0, plus yOffset, and z keeps its starting value. The single-target camera, the shared
 * camera template and a scene without a manager are covered as well.
 */
#include <glm/glm.hpp>
#include <glm/gtx/io.hpp>
#include <glm/gtx/string_cast.hpp>
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "game/camera/CameraMovement.h"
#include "game/camera/CameraMovementMultiplayer.h"
#include "game/camera/HorizontalFOVFitter.h"
#include "game/flow/LevelManager.h"
#include "game/player/MyPlayerCharacter.h"
#include "game/support/GameTestEngine.h"

namespace {

// A level manager whose roster the test fills by hand: switched off, so its start never builds
// one from the scene.
game::LevelManager& MakeLevel(test::GameTestEngine& engine) {
    // Adding the component already runs its Awake, but Start waits for the first frame, so
    // switching it off here is early enough.
    auto& manager = engine.CreateObject("LevelManager").AddComponent<game::LevelManager>();
    manager.SetEnabled(false);
    return manager;
}

// A roster character that stays exactly where the test puts it.
game::MyPlayerCharacter& AddPlayer(test::GameTestEngine& engine, game::LevelManager& level,
                                   const glm::vec3& position) {
    // Numbered by the roster's size before the character joins it: Player0, then Player1.
    engine::Object& object = engine.CreateObject("Player" + std::to_string(level.players.size()));
    object.SetTag("Player");
    object.GetTransform().SetPosition(position);
    auto& character = object.AddComponent<game::MyPlayerCharacter>();
    // Has to come before the first frame, for the same reason as with the manager.
    character.SetEnabled(false);
    level.players.push_back(character);
    return character;
}

// Works for any camera component with these three fields. Both cameras get the same values, which
// the comparison between them relies on, and the expected positions below are worked out from
// them.
template <class Follow>
Follow& MakeCamera(test::GameTestEngine& engine, const char* name, const glm::vec3& start) {
    engine::Object& camera = engine.CreateObject(name);
    camera.GetTransform().SetPosition(start);
    auto& follow = camera.AddComponent<Follow>();
    follow.yOffset = 2.0f;
    follow.minX = -5.0f;
    follow.maxX = 5.0f;
    return follow;
}

glm::vec3 PositionOf(const engine::Component& component) {
    return component.GetTransform().Position();
}

TEST(CameraMovementMultiplayerTest, WithOneCharacterItFramesLikeTheSingleTargetCamera) {
    // Inside the limits, above and below height 0, and past each x limit: 9 is held at 5 and -7.5
    // at -5. No x ends at 0, so the camera leaves its start even when its height is fixed.
    const glm::vec3 targets[] = {{3, 1.5f, 0}, {1, -3, 0}, {9, 0, 0}, {-7.5f, 4, 0}};
    for (bool yIsFixed : {false, true}) {
        for (const glm::vec3& target : targets) {
            SCOPED_TRACE(glm::to_string(target) + (yIsFixed ? " fixed height" : ""));
            test::GameTestEngine engine;
            game::LevelManager& level = MakeLevel(engine);
            game::MyPlayerCharacter& player = AddPlayer(engine, level, target);
            auto& group = MakeCamera<game::CameraMovementMultiplayer>(engine, "Group", {0, 3, -20});
            group.level = level;
            group.yIsFixed = yIsFixed;
            auto& single = MakeCamera<game::CameraMovement>(engine, "Single", {0, 3, -20});
            single.target = player.GetObject();
            single.yIsFixed = yIsFixed;

            engine.RunFrames(1);
            EXPECT_EQ(PositionOf(group), PositionOf(single));
            EXPECT_NE(PositionOf(group), glm::vec3(0, 3, -20)) << "every case moves the camera";
        }
    }
}

TEST(CameraMovementMultiplayerTest, FramesTheMeanOfTheRosterAsItStandsEachFrame) {
    test::GameTestEngine engine;
    game::LevelManager& level = MakeLevel(engine);
    AddPlayer(engine, level, {-2, 0, 0});
    game::MyPlayerCharacter& second = AddPlayer(engine, level, {6, 3, 0});
    auto& camera = MakeCamera<game::CameraMovementMultiplayer>(engine, "Main Camera", {0, 3, -20});
    camera.level = level;

    engine.RunFrames(1);
    EXPECT_EQ(PositionOf(camera), glm::vec3(2, 3.5f, -20)) << "mean (2, 1.5) plus the offset";

    // Mean x is (-2 + 14) / 2 = 6, held at 5; mean y is (0 - 1) / 2 = -0.5, taken as 0, which
    // leaves the offset of 2.
    second.GetTransform().SetPosition({14, -1, 0});
    engine.RunFrames(1);
    EXPECT_EQ(PositionOf(camera), glm::vec3(5, 2, -20))
        << "mean (6, -0.5): held at maxX and yOffset";

    // The manager takes a character that leaves play off the roster; the camera then follows
    // the one left.
    level.players.erase(level.players.begin());
    engine.RunFrames(1);
    // The remaining character at (14, -1) meets the same limits as the mean did, so the position
    // does not change. Only the next move shows that the first one no longer counts: with it, x
    // would be -2.5 instead of -3.
    EXPECT_EQ(PositionOf(camera), glm::vec3(5, 2, -20));
    second.GetTransform().SetPosition({-3, 4, 0});
    engine.RunFrames(1);
    EXPECT_EQ(PositionOf(camera), glm::vec3(-3, 6, -20));

    level.players.clear();
    // A mean over no characters would divide by zero, so the camera has to skip the frame without
    // logging an error.
    engine.RunFrames(2);
    EXPECT_EQ(PositionOf(camera), glm::vec3(-3, 6, -20)) << "an empty roster leaves it in place";
    EXPECT_TRUE(engine.Log().ErrorLines().empty());
}

TEST(CameraMovementMultiplayerTest, TheCameraTemplateFollowsTheLevelManagerFoundByName) {
    test::GameTestEngine engine;
    ASSERT_TRUE(engine.LoadScene(R"({"objects": [
        {"template": "templates/camera", "components": [
            {"type": "CameraMovementMultiplayer", "minX": -4, "maxX": 12}]}]})"));
    // Created after the scene has loaded, so the camera cannot have found it while loading; the
    // lookup by name must succeed by the first frame.
    game::LevelManager& level = MakeLevel(engine);
    AddPlayer(engine, level, {7, 0, 0});
    AddPlayer(engine, level, {10, 1, 0});
    engine.RunFrames(1);

    engine::Camera* main = engine::Camera::Main();
    ASSERT_NE(main, nullptr) << "the template is the main camera";
    engine::Object& object = main->GetObject();
    auto* follow = object.GetComponent<game::CameraMovementMultiplayer>();
    ASSERT_NE(follow, nullptr);
    ASSERT_NE(object.GetComponent<game::HorizontalFOVFitter>(), nullptr);
    EXPECT_EQ(follow->level.Get(), &level);
    EXPECT_EQ(follow->minX, -4.0f);
    EXPECT_EQ(follow->maxX, 12.0f);
    glm::vec3 position = object.GetTransform().Position();
    // The mean of 7 and 10, within the limits of -4 and 12 that the scene sets over the template.
    // The height below uses the template's own yOffset, so changing that value does not break the
    // test.
    EXPECT_EQ(position.x, 8.5f);
    EXPECT_EQ(position.y, 0.5f + follow->yOffset);
    EXPECT_EQ(position.z, -20.0f) << "20 units in front of the play plane";
    // The template keeps the top band free for the level's screen buttons: the view opens up
    // and moves down under it.
    auto* fitter = object.GetComponent<game::HorizontalFOVFitter>();
    EXPECT_TRUE(fitter->keepTopBandFree);
    EXPECT_GT(main->fieldOfView, 30.0f);
    EXPECT_LT(main->lensShift.y, 0.0f);
    EXPECT_TRUE(engine.Log().ErrorLines().empty());
}

TEST(CameraMovementMultiplayerTest, NoLevelManagerIsReportedOnceAndTheCameraStays) {
    test::GameTestEngine engine;
    auto& camera = MakeCamera<game::CameraMovementMultiplayer>(engine, "Main Camera", {1, 4, -20});
    // Three frames, so a report made on every frame would show up as three lines instead of one.
    engine.RunFrames(3);
    EXPECT_EQ(PositionOf(camera), glm::vec3(1, 4, -20));
    EXPECT_EQ(engine.Log().ErrorLines(),
              (std::vector<std::string>{"CameraMovementMultiplayer on Main Camera has no level "
                                        "manager and stays where it is"}));
}

}  // namespace
