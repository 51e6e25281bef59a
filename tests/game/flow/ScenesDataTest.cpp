/*
 * Checks how the level catalogue finds the next level and turns a number into a scene name. The
 * order of the list decides what comes next, not the size of the numbers. The log is cleared
 * before each call whose messages are compared.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/runtime/SceneManager.h"
#include "game/flow/ScenesData.h"
#include "game/support/GameTestEngine.h"

namespace {

TEST(ScenesDataTest, NextAndLastLevelRules) {
    test::GameTestEngine engine;
    game::ScenesData catalogue;
    catalogue.LevelNumbers = {3, 5, 9, 5, 2};
    struct Case {
        int current, next;
    };
    // With 3, 5, 9, 5, 2 the first match counts, so 5 leads to 9 and not to 2. The last entry, 2,
    // wraps round to 3, and numbers not in the list, 4 and -1, also give the first entry.
    const Case cases[] = {{3, 5}, {5, 9}, {2, 3}, {4, 3}, {-1, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(catalogue.GetNextLevelNumber(c.current), c.next) << c.current;
    EXPECT_TRUE(catalogue.IsLastLevelNumber(2));
    EXPECT_FALSE(catalogue.IsLastLevelNumber(3));
    EXPECT_EQ(catalogue.GetLevelCount(), 5);
    EXPECT_EQ(catalogue.GetLevelNumberForIndex(2), 9);

    engine.Log().Clear();
    catalogue.GetNextLevelNumber(9);
    EXPECT_EQ(engine.Log().AllLines(),
              (std::vector<std::string>{"ShowLevelNumbers", "3", "5", "9", "5", "2"}));
}

TEST(ScenesDataTest, LoadLevelNamesTheSceneByNumber) {
    test::GameTestEngine engine;
    auto catalogue = engine.Engine().Assets().Load<game::ScenesData>("data/scenes");
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(game::ScenesData::SceneName(99), "Level99");
    EXPECT_EQ(game::ScenesData::SceneName(-1), "Level-1");
    engine.Log().Clear();
    catalogue->LoadLevel(99);
    EXPECT_EQ(engine.Log().InfoLines(), (std::vector<std::string>{"LoadLevel : 99"}));
    EXPECT_EQ(engine.Log().ErrorLines(),
              (std::vector<std::string>{
                  "scene \"Level99\" is not in the build list of assets/project.json"}));
}

}  // namespace
