#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "support/TestEngine.h"

namespace {

// What ran so far.
struct Counts {
    int fixedSteps = 0;
    int updates = 0;
    int routineSteps = 0;
};

// Counts what runs: fixed steps, updates and the steps of a timed routine.
class Counter : public engine::Component, public Counts {
public:

    void Start() override { StartRoutine(Tick()); }
    void FixedUpdate() override { ++fixedSteps; }
    void Update() override { ++updates; }

private:
    engine::Routine Tick() {
        for (;;) {
            co_await engine::Seconds{0.1};
            ++routineSteps;
        }
    }
};

TEST(PauseTest, APausedEngineHoldsGameTimeButItsClockInputAndSceneChangesGoOn) {
    test::TestEngine engine;
    auto& counter = engine.CreateObject("Counter").AddComponent<Counter>();
    engine.RunSeconds(0.5);
    const double heldAt = engine::Time::Now();
    const Counts before = counter;
    const double clockBefore = engine::Time::ClockNow();

    engine.Engine().SetPaused(true);
    ASSERT_TRUE(engine::Time::Paused());
    engine.RunFrames(60);
    EXPECT_EQ(engine::Time::Now(), heldAt);
    EXPECT_EQ(engine::Time::DeltaTime(), 0.0f);
    EXPECT_NEAR(engine::Time::ClockNow() - clockBefore, 1.0, 1e-9);
    EXPECT_EQ(counter.fixedSteps, before.fixedSteps);
    EXPECT_EQ(counter.updates, before.updates);
    EXPECT_EQ(counter.routineSteps, before.routineSteps);

    // Back from the pause nothing catches up: one frame is one frame, and the routine's wait
    // goes on where it stood.
    engine.Engine().SetPaused(false);
    engine.RunFrames(1);
    EXPECT_NEAR(engine::Time::Now() - heldAt, 1.0 / 60.0, 1e-9);
    EXPECT_EQ(counter.updates, before.updates + 1);
    EXPECT_LE(counter.fixedSteps, before.fixedSteps + 1);
    EXPECT_LE(counter.routineSteps, before.routineSteps + 1);

    // A scene change asked for while paused still happens at the end of the frame.
    engine.Engine().SetPaused(true);
    ASSERT_TRUE(
        engine.Engine().Scenes().LoadSceneText(R"({"objects": [{"name": "Next"}]})", "Next"));
    engine.RunFrames(1);
    EXPECT_EQ(engine.Engine().Scenes().ActiveSceneName(), "Next");
}

TEST(PauseTest, AnInputFilePlaysOnTheClockSoItCanTapThroughAPause) {
    test::TestEngine engine;
    engine::InputScript script;
    ASSERT_TRUE(engine::InputScript::LoadText(
        R"([{"time": 0.5, "action": "press", "screen": [0.5, 0.5]},
            {"time": 0.6, "action": "release", "screen": [0.5, 0.5]}])",
        "taps.json", script));
    auto* input = engine.Engine().GetSubsystem<engine::Input>();
    input->Play(std::move(script));
    engine.Engine().SetPaused(true);
    engine.RunSeconds(0.7);
    EXPECT_FALSE(input->ScriptPlaying()) << "both taps went out although game time stood still";
}

}  // namespace
