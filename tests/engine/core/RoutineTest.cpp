/*
 * Checks when routines on a component resume and when they end. Steps supplies coroutine bodies
 * that append to its log or count ticks, and the fixture puts it on an object named Runner inside
 * a test engine. A test starts a body with StartRoutine, advances time with RunFrames or
 * RunSeconds, then compares the log, the ticks or the returned handle. A body runs up to its first
 * wait inside the StartRoutine call, so entries exist before a frame has run.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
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
        // std::to_string prints six decimals, so keeping four characters turns 0.020000 into 0.02.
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
        RoutineValue last = co_await Child();
        // Child returns nothing itself; what arrives here is the value of its last wait,
        // Seconds{0.25}. 0.25 is exact in binary, so == is reliable.
        log.push_back(last.kind == RoutineValue::Kind::Seconds && last.number == 0.25
                          ? "parent got child's seconds"
                          : "parent got something else");
        co_await engine::Yield{7};
    }

    Routine Forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }

    Routine Throws() {
        // Waiting first makes the throw happen while a frame runs, not inside the StartRoutine
        // call.
        co_await NextFrame{};
        throw std::runtime_error("consent check blew up");
    }

    int ticks = 0;
};

class RoutineTest : public ::testing::Test {
protected:
    test::TestEngine engine;
    // Must stay declared after engine, because members are initialized in declaration order and
    // this one uses it.
    Steps& steps = engine.CreateObject("Runner").AddComponent<Steps>();
};

TEST_F(RoutineTest, FirstStepRunsAtTheCallThenOncePerFrame) {
    steps.StartRoutine(steps.Counting(2));
    EXPECT_EQ(steps.log, (std::vector<std::string>{"frame 0"}));
    engine.RunFrames(3);
    EXPECT_EQ(steps.log, (std::vector<std::string>{"frame 0", "frame 1", "done 2"}));
}

TEST_F(RoutineTest, FixedStepWaitsResumeAfterEachPhysicsStep) {
    steps.StartRoutine(steps.FixedSteps());
    engine.RunFrames(4);  // 4/60 s holds three steps: 0.02, 0.04, 0.06
    // The steps at 0.02 and 0.04 end the two waits; by 0.06 the routine has finished and adds
    // nothing.
    EXPECT_EQ(steps.log, (std::vector<std::string>{"begin", "fixed 0.02", "fixed 0.04"}));
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndFirstAndHandsBackItsLastValue) {
    engine::RoutineHandle handle = steps.StartRoutine(steps.Parent());
    EXPECT_EQ(steps.log, (std::vector<std::string>{"parent begins", "child begins"}));
    // 0.2 s is short of the child's 0.25 s, so both routines still wait. The next 0.1 s reaches
    // 0.3 s, which leaves frames for the parent's final yield too.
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
    // One tick comes from the call itself and one from each of the two frames.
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
    EXPECT_FALSE(forever.Finished());
    steps.StopRoutine(forever);
    EXPECT_TRUE(forever.Finished());
}

}  // namespace
