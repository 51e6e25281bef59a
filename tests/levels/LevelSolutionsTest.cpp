// Every shipped level is solved by its recorded solution, replayed headless as `quarterturn
// validate` does, and the same solution without one of its key taps is not: the levels cannot
// be walked through by accident.

#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Validate.h"
#include "support/TempAssets.h"

namespace {

const std::string kAssets = QT_TEST_ASSETS_DIR;

std::string SolutionOf(const std::string& scene) {
    return kAssets + "/solutions/" + scene + ".json";
}

// A level and the control whose first tap its solution cannot do without.
struct LevelCase {
    const char* scene;
    const char* keyTap;
};

// A failing case names its level.
void PrintTo(const LevelCase& level, std::ostream* out) {
    *out << level.scene << " (key tap " << level.keyTap << ")";
}

const LevelCase kLevels[] = {
    {"Level1", "Geometry/ArrowRight"},   // the only way to the gate
    {"Level2", "Geometry/ArrowDown"},    // standing, nobody fits under the overhang
    {"Level3", "Geometry/DashUp"},       // the ledge is out of jumping reach from the well
    {"Level4", "Geometry/Switch"},       // the wall only opens for the switch box
    {"Level5", "Geometry/Symbol"},       // the marker leads the way
    {"Level6", "RotateLeft"},            // the gate is on the wall until the level turns
    {"Level7", "Geometry/ArrowRight"},   // only the ferry crosses the gap
    {"Level8", "Geometry/ArrowRight"},   // only the lift reaches the upper floor
    {"Level9", "Geometry/ArrowUp"},      // the step is climbed only from the box's top
    {"Level10", "Geometry/ArrowUp"},     // the tower is reached only by a jump off the rising lift
    {"Level11", "Geometry/ArrowRight"},  // the top floor is reached only by the lift
    {"Level12", "Geometry/ArrowDown"},   // standing, the beam pushes the rider off the cart
    {"Level13", "Geometry/Arrow4"},      // only the four-way arrow crouches before the passage
    {"Level14", "Geometry/WalkBox"},     // without its signal the bridge stays up
    {"Level15", "Geometry/ArrowLeft"},   // out of step, the spring throws the top one too early
    {"Level16", "Geometry/Bell"},        // the arrows never bring the two to their plates at once
    {"Level17", "Geometry/Fan"},         // only the fan lifts anybody over the crates
    {"Level18", "Geometry/ArrowDown"},   // standing, the top one cannot pass the low passage
    {"Level19", "Geometry/ArrowRight"},  // only the hoisted crate is a step high enough
    {"Level20", "Geometry/Switch"},      // only the swap reaches the top, only the hoist bridges it
    {"Level21", "Geometry/Switch"},      // only the box sent to the frame takes anyone up there
    {"Level22", "Main Camera/ArrowRight"},   // the door opens only for the ball sunk in the ring
    {"Level23", "Main Camera/WalkBox"},      // without its signal the far bridge stays up
    {"Level24", "Main Camera/RotateRight"},  // the gate stands on a wall until the room turns
    {"Level26", "Main Camera/Controls/ArrowDown"},  // standing, nobody passes under the beam
    {"Level27", "Main Camera/Controls/ArrowDown"},  // standing, the rider hits the snow bridge
    {"Level28", "Geometry/Switch"},   // only the swap lifts the character out of the well
    {"Level25", "RotateRight"},       // the ledge and its gate stand on a wall until the room turns
    {"Level29", "Geometry/Balloon"},  // only the freed balloon box lifts the character to the ledge
    {"Level30", "Geometry/Balloon"},  // only the freed balloon box lifts anybody to the summit
};

class LevelSolutionsTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelSolutionsTest, SolutionReachesTheGoal) {
    const LevelCase& level = GetParam();
    test::TempAssets data;
    app::LevelReplay replay =
        app::ReplayLevel(kAssets, data.Dir(), level.scene, SolutionOf(level.scene));
    EXPECT_TRUE(replay.reachedGoal) << level.scene << ": " << replay.problem;
}

TEST_P(LevelSolutionsTest, SolutionWithoutItsKeyTapFails) {
    const LevelCase& level = GetParam();
    std::ifstream in(SolutionOf(level.scene));
    ASSERT_TRUE(in) << "no solution for " << level.scene;
    nlohmann::json events = nlohmann::json::parse(in);

    // Drops the first press on the key control and the release that ends it.
    auto isOn = [&](const nlohmann::json& event, const char* action) {
        return event.value("action", "") == action && event.value("target", "") == level.keyTap;
    };
    auto press = std::find_if(events.begin(), events.end(),
                              [&](const nlohmann::json& event) { return isOn(event, "press"); });
    ASSERT_NE(press, events.end()) << level.scene << " never presses " << level.keyTap;
    auto release = std::find_if(
        press, events.end(), [&](const nlohmann::json& event) { return isOn(event, "release"); });
    if (release != events.end())
        events.erase(release);
    events.erase(press);

    test::TempAssets scratch;
    scratch.Write("shortened.json", events.dump(1));
    test::TempAssets data;
    app::LevelReplay replay =
        app::ReplayLevel(kAssets, data.Dir(), level.scene, scratch.Dir() + "/shortened.json");
    EXPECT_FALSE(replay.reachedGoal) << level.scene << " reached the goal at " << replay.seconds
                                     << " s without " << level.keyTap;
}

// Level17's fan only blows while the kite is on screen: the same tap made while the kite still
// waits off screen, at the start, lifts nobody.
TEST(LevelScriptsTest, TheFanTappedWhileTheKiteIsAwayLiftsNobody) {
    std::ifstream in(SolutionOf("Level17"));
    ASSERT_TRUE(in);
    nlohmann::json events = nlohmann::json::parse(in);
    for (nlohmann::json& event : events)
        if (event.value("target", "") == "Geometry/Fan")
            event["time"] = event.value("action", "") == "press" ? 0.6 : 0.8;
    test::TempAssets scratch;
    scratch.Write("early.json", events.dump(1));
    test::TempAssets data;
    app::LevelReplay replay =
        app::ReplayLevel(kAssets, data.Dir(), "Level17", scratch.Dir() + "/early.json");
    EXPECT_FALSE(replay.reachedGoal) << "reached the goal at " << replay.seconds << " s";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSolutionsTest, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<LevelCase>& param) {
                             return std::string(param.param.scene);
                         });

}  // namespace
