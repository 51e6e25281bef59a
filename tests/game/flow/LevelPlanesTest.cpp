/*
 * Builds one small level per test from JSON objects and lets physics carry the characters into its
 * planes. The manager's roster shows who is still in play, while the log and the RetryCount number
 * show when the level has started again. A character that leaves play is dropped from the roster
 * at once, and the level restarts when the last one is lost on the reset plane. The pointers a
 * test takes belong to the running scene, so the manager is fetched again after a restart.
 */
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/physics/CharacterController.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/flow/FlowFixture.h"
#include "game/flow/LevelManager.h"
#include "game/player/MyPlayerCharacter.h"
#include "support/TempAssets.h"

namespace {

using test::level::Scene;

using test::CountLines;
using test::PlayerNames;

// A level 5 of the build list holding `objects` besides its manager and camera.
struct PlaneLevel {
    // The manager and the camera go in front of the test's own objects. The build list, catalogue
    // and scene are written before the engine is created over their directory, and one frame then
    // runs so that the roster is filled.
    explicit PlaneLevel(std::vector<nlohmann::json> objects) {
        objects.insert(objects.begin(), {test::level::Manager(), test::level::Camera({1, 2, -20})});
        assets.SetBuildList({"Boot", "LevelSelect", "Level5"});
        assets.SetCatalogue({5});
        assets.WriteScene("Level5", Scene(std::move(objects)));
        running = std::make_unique<test::FlowEngine>(data.Dir(), assets.Dir());
        running->Open("Level5");
        running->RunFrames(1);
    }
    // The count is 1 once the level has opened and 2 after its first restart, which is how the
    // tests detect a restart.
    int Starts() { return CountLines(running->Log().InfoLines(), "Level Number = 5"); }

    test::FlowAssets assets;
    test::TempAssets data;
    // Declared last so that it is destroyed first, while the two directories it runs on still
    // exist.
    std::unique_ptr<test::FlowEngine> running;
};

TEST(LevelPlanesTest, ResetPlaneTakesCharactersOutUntilTheLastOneRestartsTheLevel) {
    // No floor: they fall from different heights, so they reach the plane one after another.
    PlaneLevel level({test::level::ResetPlane(-6), test::level::Character("A", {-2, 0, 0}),
                      test::level::Character("B", {0, 3, 0}),
                      test::level::Character("C", {2, 6, 0}),
                      test::level::Box("Crate", {4, 2, 0})});
    test::FlowEngine& engine = *level.running;
    game::LevelManager* manager = engine.Level();
    ASSERT_EQ(PlayerNames(*manager), (std::vector<std::string>{"A", "B", "C"}));

    ASSERT_TRUE(engine.RunUntil([&] { return manager->players.size() == 2; }));
    EXPECT_EQ(PlayerNames(*manager), (std::vector<std::string>{"B", "C"}));
    // The roster lets go of A first; one more frame is run before the object itself is expected to
    // be gone from the world.
    engine.RunFrames(1);
    EXPECT_EQ(engine.World().Find("A"), nullptr);
    EXPECT_EQ(engine.Number("RetryCount"), 0);

    ASSERT_TRUE(engine.RunUntil([&] { return manager->players.size() == 1; }));
    EXPECT_EQ(PlayerNames(*manager), (std::vector<std::string>{"C"}));
    EXPECT_EQ(engine.Number("RetryCount"), 0);

    ASSERT_TRUE(engine.RunUntil([&] { return level.Starts() == 2; }));
    EXPECT_EQ(engine.Number("RetryCount"), 1);
    // The restart loaded a new scene, so the roster is read from the current manager and not
    // through the pointer taken earlier.
    EXPECT_EQ(PlayerNames(*engine.Level()), (std::vector<std::string>{"A", "B", "C"}));
    // The crate met the same plane but is no player: it is destroyed without touching the roster
    // or the retry count.
    EXPECT_EQ(CountLines(engine.Log().InfoLines(), "Destroy Crate"), 1);
}

TEST(LevelPlanesTest, SkyPlaneDropsACharacterFromAboveTheCameraOutOfPlay) {
    // B starts in the sky plane; A stands on the floor. The camera stands at (1, 2, -20).
    PlaneLevel level({test::level::Floor(), test::level::SkyPlane(10), test::level::ResetPlane(-6),
                      test::level::Character("A", {-2, 0, 0}),
                      test::level::Character("B", {3, 9.4f, 0})});
    test::FlowEngine& engine = *level.running;
    game::LevelManager* manager = engine.Level();
    auto* b = engine.World().Find("B")->GetComponent<game::MyPlayerCharacter>();
    ASSERT_TRUE(engine.RunUntil([&] { return engine.Log().Contains("DropPlayerFromTheSky"); }));

    EXPECT_EQ(PlayerNames(*manager), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(b->hitTheSky);
    // The camera is at z = -20, so a forward of -z means the dropped character faces it.
    glm::vec3 forward = b->GetTransform().Forward();
    EXPECT_NEAR(forward.x, 0.0f, 1e-5f);
    EXPECT_NEAR(forward.z, -1.0f, 1e-5f);
    glm::vec3 position = b->GetTransform().Position();
    EXPECT_FLOAT_EQ(position.x, 1.0f);
    EXPECT_FLOAT_EQ(position.z, -18.0f);
    // Measured from the camera at (1, 2, -20): the same x, z = -20 + 2 = -18, and y = 2 + 5 = 7.
    EXPECT_NEAR(position.y, 7.0f, 0.02f);  // less what it fell since
    EXPECT_TRUE(b->Controller()->Enabled());

    // Out of play, it falls past the level onto the reset plane; with A alone in the roster,
    // that restarts the level.
    ASSERT_TRUE(engine.RunUntil([&] { return level.Starts() == 2; }));
    EXPECT_EQ(engine.Number("RetryCount"), 1);
}

}  // namespace
