// Every level of the build list is fair to a person, as `quarterturn validate` proves it: its
// solution still wins with any one tap 0.1 or 0.3 s early or late, and on every screen shape
// with every control in view. Levels added to the build list are checked without an edit here.

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/LevelFairness.h"
#include "engine/assets/Project.h"
#include "levels/ShippedLevels.h"

namespace {

const std::string kAssets = QT_TEST_ASSETS_DIR;

class LevelFairnessTest : public ::testing::TestWithParam<std::string> {};

TEST_P(LevelFairnessTest, WinsWithAnyTapALittleOffAndOnEveryScreenShape) {
    const std::string& scene = GetParam();
    std::ifstream in(kAssets + "/solutions/" + scene + ".json");
    ASSERT_TRUE(in) << "no solution for " << scene;
    nlohmann::json events = nlohmann::json::parse(in);

    std::vector<app::LevelFairness::Run> runs = app::LevelFairness::Plan(scene, events);
    std::vector<app::LevelReplay> outcomes = app::LevelFairness::Replay(kAssets, runs, 1);
    ASSERT_EQ(outcomes.size(), runs.size());
    for (size_t index = 0; index < runs.size(); ++index)
        EXPECT_TRUE(outcomes[index].reachedGoal)
            << scene << " " << runs[index].label << ": " << outcomes[index].problem;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelFairnessTest, ::testing::ValuesIn(test::BuildListLevels()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             return param.param;
                         });

}  // namespace
