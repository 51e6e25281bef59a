#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "support/TestEngine.h"

namespace {

// The device clock of a headless run follows game time, not the machine: a run that waits 150
// seconds for an advert waits 150 seconds of frames however fast or slow they are computed.
TEST(DeviceClockTest, AHeadlessRunsClockAdvancesWithGameTimeOnly) {
    test::TestEngine engine;
    engine.RunFrames(6);
    const auto start = engine::Time::LocalNow();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(engine::Time::LocalNow(), start) << "wall time alone does not move it";
    engine.RunFrames(600);
    EXPECT_NEAR(std::chrono::duration<double>(engine::Time::LocalNow() - start).count(), 10.0,
                1e-6);

    engine::Time::SetLocalClockOffset(200.0);  // --clock-offset
    EXPECT_NEAR(std::chrono::duration<double>(engine::Time::LocalNow() - start).count(), 210.0,
                1e-6);
    engine::Time::SetLocalClockOffset(0.0);

    const auto setByHand = std::chrono::system_clock::time_point(std::chrono::hours(1000));
    engine::Time::SetLocalClockOverride(setByHand);
    engine.RunFrames(60);
    EXPECT_EQ(engine::Time::LocalNow(), setByHand) << "a test's own clock still wins";
}

}  // namespace
