#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/PointerEvent.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/editor/PlayTestRecorder.h"
#include "support/TestEngine.h"

namespace {

const char* kLevel = R"({"objects": [
    {"name": "Geometry", "children": [{"name": "Arrow"}, {"name": "Dash"}]},
    {"name": "UI", "children": [{"name": "RetryButton"}]}]})";

class PlayTestRecorderTest : public ::testing::Test {
protected:
    PlayTestRecorderTest() : input(*engine.Engine().GetSubsystem<engine::Input>()) {
        recorder.Begin("Custom:Trial");
        EXPECT_TRUE(engine.LoadScene(kLevel, "Custom:Trial"));
    }
    // What the input subsystem tells of a press or release of `path` by `pointer`.
    void Press(const char* path, int pointer) {
        engine::PointerEvent event;
        event.pointerId = pointer;
        input.pointerPressed.Raise(event, path ? engine.World().FindPath(path) : nullptr);
    }
    void Release(int pointer) {
        engine::PointerEvent event;
        event.pointerId = pointer;
        input.pointerReleased.Raise(event, nullptr);
    }
    test::TestEngine engine;
    engine::Input& input;
    game::PlayTestRecorder recorder;
};

TEST_F(PlayTestRecorderTest, TapsOnTheLevelsControlsAreWrittenAsASolution) {
    engine.RunFrames(30);
    Press("Geometry/Arrow", 0);  // the mouse is finger 1 of the solution
    Press("UI/RetryButton", 3);  // screen buttons are not part of a solution
    Press(nullptr, 4);           // nor is a tap on nothing
    engine.RunFrames(6);
    Press("Geometry/Dash", 2);  // a second finger while the first is down
    Release(3);
    Release(4);
    engine.RunFrames(6);
    Release(0);
    Release(2);
    EXPECT_EQ(recorder.Events(), nlohmann::json::parse(R"([
        {"time": 0.5, "action": "press", "target": "Geometry/Arrow"},
        {"time": 0.6, "action": "press", "target": "Geometry/Dash", "pointer": 2},
        {"time": 0.7, "action": "release", "target": "Geometry/Arrow"},
        {"time": 0.7, "action": "release", "target": "Geometry/Dash", "pointer": 2}])"));
}

TEST_F(PlayTestRecorderTest, ARestartStartsTheRecordAgainAndTheGoalEndsIt) {
    engine.RunFrames(12);
    Press("Geometry/Arrow", 1);
    ASSERT_TRUE(engine.Engine().Scenes().ReloadActiveScene());
    engine.RunFrames(1);
    EXPECT_TRUE(recorder.Events().empty()) << "a solution plays from a fresh start";
    engine.RunFrames(6);
    Press("Geometry/Dash", 1);
    engine.RunFrames(60);
    Press("Geometry/Arrow", 2);
    // At the goal (1.0 s in) the dash is still held: it is let go a second after it; the
    // press that came later never happened.
    EXPECT_EQ(recorder.Finish(0.99), nlohmann::json::parse(R"([
        {"time": 0.1, "action": "press", "target": "Geometry/Dash"},
        {"time": 1.99, "action": "release", "target": "Geometry/Dash"}])"));
    // Another scene is no play-test of this level.
    recorder.Stop();
    Press("Geometry/Dash", 5);
    EXPECT_EQ(recorder.Events().size(), 2u);
}

}  // namespace
