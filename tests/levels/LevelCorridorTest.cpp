// Puzzles, not corridors: after the first level, no level of the build list is won by holding
// one walking control down from the start (an arrow, the four-way arrow or the symbol button),
// whatever the others do. The first level teaches exactly that and is left out.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/LevelFairness.h"
#include "app/Validate.h"
#include "engine/assets/Project.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Object.h"
#include "game/controls/ButtonArrow4.h"
#include "game/controls/ButtonObjectArrow.h"
#include "game/controls/ButtonObjectDash.h"
#include "game/controls/ButtonObjectSymbol.h"
#include "game/support/GameInstall.h"
#include "levels/ShippedLevels.h"
#include "support/TempAssets.h"
#include "support/TestEngine.h"

namespace {

const std::string kAssets = QT_TEST_ASSETS_DIR;

// How long the control is held, seconds: longer than any level's walk.
constexpr double kHeldFrom = 0.5;
constexpr double kHeldUntil = 40.0;

// Whether the object is a control that walks the characters while it is held. A dash is an
// arrow too, but one tap of it does all it does.
bool WalksWhileHeld(const engine::Object& object) {
    if (object.GetComponent<game::ButtonObjectArrow>())
        return !object.GetComponent<game::ButtonObjectDash>();
    return object.GetComponent<game::ButtonArrow4>() ||
           object.GetComponent<game::ButtonObjectSymbol>();
}

// The paths of the level's walking controls, as the level loads.
std::vector<std::string> WalkingControls(const std::string& scene) {
    std::vector<std::string> paths;
    test::VisitLevelObjects(scene, [&paths](const engine::Object& object) {
        if (WalksWhileHeld(object))
            paths.push_back(object.Path());
    });
    return paths;
}

TEST(LevelCorridorTest, NoLevelAfterTheFirstIsWonByHoldingOneControl) {
    const std::vector<std::string> levels = test::BuildListLevels();
    ASSERT_GT(levels.size(), 1u);
    std::vector<app::LevelFairness::Run> runs;
    for (size_t index = 1; index < levels.size(); ++index) {
        const std::vector<std::string> controls = WalkingControls(levels[index]);
        EXPECT_FALSE(controls.empty()) << levels[index] << " has no control that walks";
        for (const std::string& control : controls) {
            app::LevelFairness::Run run;
            run.scene = levels[index];
            run.label = "holding " + control;
            run.events = nlohmann::json::array(
                {{{"time", kHeldFrom}, {"action", "press"}, {"target", control}},
                 {{"time", kHeldUntil}, {"action", "release"}, {"target", control}}});
            run.shape = app::LevelFairness::Shapes().front();
            runs.push_back(run);
        }
    }
    const std::vector<app::LevelReplay> outcomes =
        app::LevelFairness::Replay(kAssets, runs, app::LevelFairness::DefaultWorkers());
    ASSERT_EQ(outcomes.size(), runs.size());
    for (size_t index = 0; index < runs.size(); ++index)
        EXPECT_FALSE(outcomes[index].reachedGoal)
            << runs[index].scene << " is won by " << runs[index].label << " alone, at "
            << outcomes[index].seconds << " s";
}

}  // namespace
