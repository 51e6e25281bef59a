/*
 * Pins down when routines resume, what they hand back and what ends them. The routines belong to a
 * component that writes each step to a log with the frame or time it ran at, so a test starts one,
 * runs a known number of frames and compares the log. The part before the first wait runs inside
 * StartRoutine, and later parts run as the engine's frames or fixed steps pass. A second component
 * starts the same counting routine from different hooks, to show that the hook makes no difference
 * to the timing.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/input/FakePointerScene.h"
#include "engine/input/Input.h"
#include "engine/input/PointerAction.h"
#include "support/TestEngine.h"

namespace {

using engine::NextFixedStep;
using engine::NextFrame;
using engine::Routine;
using engine::RoutineValue;
using engine::Seconds;

class Steps : public engine::Component {
public:
    std::vector<std::string> log;

    // Logs one line per wait and one after the last: Counting(2) started at frame 0 gives "frame
    // 0", "frame 1", "done 2".
    Routine Counting(int frames) {
        for (int i = 0; i < frames; ++i) {
            log.push_back("frame " + std::to_string(engine::Time::FrameCount()));
            co_await NextFrame{};
        }
        log.push_back("done " + std::to_string(engine::Time::FrameCount()));
    }

    Routine FixedSteps() {
        log.push_back("begin");
        co_await NextFixedStep{};
        // to_string writes six decimals, so cutting to four characters turns "0.020000" into
        // "0.02" and hides rounding noise further down.
        log.push_back("fixed " + std::to_string(engine::Time::Now()).substr(0, 4));
        co_await NextFixedStep{};
        log.push_back("fixed " + std::to_string(engine::Time::Now()).substr(0, 4));
    }

    Routine Child() {
        log.push_back("child begins");
        co_await Seconds{0.25};
        log.push_back("child ends");
    }

    Routine Parent() {
        log.push_back("parent begins");
        // A routine's value is that of its last wait, here the Seconds{0.25} that Child ended on.
        RoutineValue last = co_await Child();
        log.push_back(last.kind == RoutineValue::Kind::Seconds && last.number == 0.25
                          ? "parent got child's seconds"
                          : "parent got something else");
        co_await engine::Yield{7};
    }

    // Ticks once at the start and once per frame after it, so a count that stands still means the
    // routine has stopped.
    Routine Forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }

    Routine Throws() {
        // Waits first so that the exception leaves from a later resume by the engine and not from
        // the StartRoutine call.
        co_await NextFrame{};
        throw std::runtime_error("consent check blew up");
    }

    int ticks = 0;
};

class RoutineTest : public ::testing::Test {
protected:
    test::TestEngine engine;
    // Must stay below engine, since members are initialised in the order they are declared.
    Steps& steps = engine.CreateObject("Runner").AddComponent<Steps>();
};

TEST_F(RoutineTest, FirstStepRunsAtTheCallThenOncePerFrame) {
    steps.StartRoutine(steps.Counting(2));
    EXPECT_EQ(steps.log, (std::vector<std::string>{"frame 0"}));
    // The third frame finds the routine ended and must add nothing.
    engine.RunFrames(3);
    EXPECT_EQ(steps.log, (std::vector<std::string>{"frame 0", "frame 1", "done 2"}));
}

// Starts a counting routine from whichever hook `from` names, once, when `armed`.
class Starter : public Steps, public engine::PointerHandler {
public:
    std::string from;
    bool armed = false;
    // Stays -1 until the chosen hook has fired.
    int64_t startFrame = -1;

    void Update() override { StartFrom("update"); }
    void FixedUpdate() override { StartFrom("fixed step"); }
    void OnPointerDown(const engine::PointerEvent&) override { StartFrom("pointer"); }

private:
    void StartFrom(const char* hook) {
        if (!armed || from != hook)
            return;
        // Disarmed before starting, since Update and FixedUpdate come round again and would each
        // start another routine.
        armed = false;
        startFrame = engine::Time::FrameCount();
        StartRoutine(Counting(3));
    }
};

TEST(RoutineStartTest, AFrameWaitIsOneFrameWhateverStartedTheRoutine) {
    for (const char* from : {"pointer", "update", "fixed step"}) {
        SCOPED_TRACE(from);
        test::TestEngine engine;
        engine::Input& input = *engine.Engine().GetSubsystem<engine::Input>();
        input.SetPicker(std::make_unique<test::FakePicker>());
        engine::Object& object = engine.CreateObject("Starter");
        // Places the collider's square around the pixel (100, 100) that the pointer case presses.
        object.GetTransform().SetPosition({100, 100, 5});
        object.AddComponent<test::FakeCollider>();
        Starter& starter = object.AddComponent<Starter>();
        starter.from = from;
        // Five frames make 0.083 s, so the fifth fixed step, at 0.1 s, is still to come and falls
        // in frame 6.
        engine.RunFrames(5);

        starter.armed = true;
        if (std::string(from) == "pointer")
            input.Submit({engine::PointerAction::Kind::Down, 1, {100, 100}});
        // Frame 6 holds a fixed step (0.1 s), so each hook runs in it.
        engine.RunFrames(6);
        ASSERT_EQ(starter.startFrame, 6);
        // Had a wait been resumed later in the frame that began it, "frame 6" would appear twice;
        // had a frame been missed, the numbers would have a gap.
        EXPECT_EQ(starter.log,
                  (std::vector<std::string>{"frame 6", "frame 7", "frame 8", "done 9"}));
    }
}

TEST_F(RoutineTest, FixedStepWaitsResumeAfterEachPhysicsStep) {
    steps.StartRoutine(steps.FixedSteps());
    engine.RunFrames(4);  // 4/60 s holds three steps: 0.02, 0.04, 0.06
    // The third step resumes the routine no more, as it ended after the second.
    EXPECT_EQ(steps.log, (std::vector<std::string>{"begin", "fixed 0.02", "fixed 0.04"}));
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndFirstAndHandsBackItsLastValue) {
    engine::RoutineHandle handle = steps.StartRoutine(steps.Parent());
    EXPECT_EQ(steps.log, (std::vector<std::string>{"parent begins", "child begins"}));
    // 0.2 s is short of the child's 0.25 s, so neither routine moves; the next 0.1 s passes it and
    // leaves frames over for the parent's last wait.
    engine.RunSeconds(0.2);
    EXPECT_EQ(steps.log.size(), 2u);
    engine.RunSeconds(0.1);
    EXPECT_EQ(steps.log, (std::vector<std::string>{"parent begins", "child begins", "child ends",
                                                   "parent got child's seconds"}));
    // The parent's last wait was a frame yielding 7; it has ended since.
    EXPECT_TRUE(handle.Finished());
    EXPECT_EQ(handle.LastValue(), (RoutineValue{RoutineValue::Kind::Integer, 7}));
}

TEST_F(RoutineTest, RoutinesStopWithTheirObject) {
    steps.StartRoutine(steps.Forever());
    engine.RunFrames(2);
    // One tick from the call and one from each of the two frames.
    EXPECT_EQ(steps.ticks, 3);
    steps.GetObject().SetActive(false);
    engine.RunFrames(2);
    EXPECT_EQ(steps.ticks, 3) << "deactivation stops them";
    steps.GetObject().SetActive(true);
    engine.RunFrames(1);
    EXPECT_EQ(steps.ticks, 3) << "and they do not come back";

    engine::RoutineHandle handle = steps.StartRoutine(steps.Forever());
    engine.World().Destroy(steps.GetObject());
    engine.RunFrames(2);
    // The handle can still be asked after its object and component are gone.
    EXPECT_TRUE(handle.Finished());
    EXPECT_EQ(engine.World().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StopRoutineAndUnhandledErrorsEndOnlyThatRoutine) {
    engine::RoutineHandle forever = steps.StartRoutine(steps.Forever());
    engine::RoutineHandle throws = steps.StartRoutine(steps.Throws());
    engine.RunFrames(1);
    EXPECT_TRUE(throws.Finished());
    EXPECT_EQ(engine.Log().ErrorLines(),
              (std::vector<std::string>{
                  "Unhandled exception in routine of Runner: consent check blew up"}));
    // Both routines belong to the same component, and the exception in one leaves the other
    // running.
    EXPECT_FALSE(forever.Finished());
    steps.StopRoutine(forever);
    // No frame runs between the two calls, so stopping takes effect at once.
    EXPECT_TRUE(forever.Finished());
}

}  // namespace
