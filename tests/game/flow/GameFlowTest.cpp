/*
 * Plays the shipped assets from build index 0 through Level1 into Level2, then checks what was
 * saved, queued for analytics and logged. BootAndCompleteLevel1 does the playing for both tests
 * and leaves the engine two frames into Level2. The data folder belongs to the test and not to the
 * engine, so one test can start a second engine on the progress the first engine saved, and the
 * other can hand over a folder that cannot be created.
 */
#include <filesystem>
#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/runtime/SceneManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/flow/FlowFixture.h"
#include "game/flow/LevelManager.h"
#include "game/player/MyPlayerCharacter.h"
#include "sdk/analytics/AnalyticsBackend.h"
#include "support/TempAssets.h"

namespace {

bool Playing(test::FlowEngine& engine, const std::string& scene) {
    return engine.Engine().Scenes().ActiveSceneName() == scene;
}

// Boots the shipped game and plays Level1 to its goal: the one character is sent walking to the
// gate as a control button would send it.
void BootAndCompleteLevel1(test::FlowEngine& engine) {
    ASSERT_TRUE(engine.Engine().Scenes().LoadScene(0));
    engine.Engine().Scenes().ApplyPendingLoad();
    // The title stays up for a moment, then fades into the level.
    ASSERT_TRUE(engine.RunUntil([&] { return Playing(engine, "Level1"); }, 120));
    engine.RunFrames(2);
    game::LevelManager* level = engine.Level();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->players.size(), 1u);
    engine::Object* gate = engine.World().FindPath("Geometry/Gate");
    ASSERT_NE(gate, nullptr);
    // The walk is set on the character itself, so reaching the gate, and with it the goal, comes
    // from movement and the trigger during the frames run below.
    level->players[0]->GetLocomotion().SetTarget(gate->GetTransform().Position(), std::nullopt,
                                                 0.0f);
    ASSERT_TRUE(engine.RunUntil([&] { return Playing(engine, "Level2"); }, 60 * 10));
    engine.RunFrames(2);
}

TEST(GameFlowTest, FreshProfileCompletesLevel1AndTheNextStartOpensLevel2) {
    // Declared outside the block so that it outlives the first engine; the second one then starts
    // from the same profile.
    test::TempAssets data;
    {
        test::FlowEngine engine(data.Dir());
        BootAndCompleteLevel1(engine);
        EXPECT_EQ(engine.Level()->LevelNumber(), 2);
        EXPECT_EQ(engine.Level()->players.size(), 2u);
        // The saved number is the level completed, so it is 1 while the level now playing is 2.
        EXPECT_EQ(engine.SavedGlobals()["LevelNumber"], 1);
        auto events = engine.AnalyticsEvents("levelCompleted");
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["params"].dump(),
                  R"({"levelNumber":1,"characterName":"James","retryCount":0})");
        EXPECT_EQ(engine.Log().ErrorLines(), std::vector<std::string>{});
    }
    test::FlowEngine engine(data.Dir());
    ASSERT_TRUE(engine.Engine().Scenes().LoadScene(0));
    engine.Engine().Scenes().ApplyPendingLoad();
    ASSERT_TRUE(engine.RunUntil([&] { return Playing(engine, "Level2"); }, 120));
    EXPECT_TRUE(engine.Log().Contains("levelNumber = 1"));
    EXPECT_TRUE(engine.Log().Contains("nextLevelNumber = 2"));
}

TEST(GameFlowTest, DataFolderThatCannotBeWrittenCostsOneErrorEachAndTheGamePlaysOn) {
    test::TempAssets scratch;
    // Not even root can make a folder below a plain file.
    scratch.Write("blocker", "a file, not a folder");
    const std::string dataDir =
        (std::filesystem::path(scratch.Dir()) / "blocker" / "data").string();
    test::FlowEngine engine(dataDir);
    BootAndCompleteLevel1(engine);
    EXPECT_EQ(engine.Level()->LevelNumber(), 2);
    // The queue must finish first, or a write that fails late would be missing from the counts.
    engine.Services().Analytics().WaitIdle();
    engine.RunFrames(2);
    EXPECT_EQ(engine.ErrorsContaining("SaveProfiles: could not save profile 1"), 1);
    EXPECT_EQ(engine.ErrorsContaining("analytics"), 1);
    // With one error from each source above, a total of two rules out a repeat or an error from
    // anywhere else.
    EXPECT_EQ(engine.Log().ErrorLines().size(), 2u);
}

}  // namespace
