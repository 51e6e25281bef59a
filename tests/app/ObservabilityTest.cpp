// What a headless run lets tests and level authors see: log lines by frame, a device clock set
// ahead, and a bad value for either flag refused.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "support/TempAssets.h"

namespace {

TEST(ObservabilityTest, LogLinesCarryTheFrameTheyWereWrittenIn) {
    test::TempAssets scratch;
    std::string log = scratch.Dir() + "/run.log";
    app::CommandLine commandLine;
    ASSERT_TRUE(
        app::ParseCommandLine({"run", "--headless", "--scene", "Level1", "--frames", "3",
                               "--data-dir", scratch.Dir() + "/data", "--log", log, "--log-frames"},
                              commandLine));
    ASSERT_EQ(app::RunScene(commandLine), 0);
    std::ifstream in(log);
    const std::regex framed(R"(\[frame (\d+)\] .*)");
    // Here -1 means a line not yet seen. Frames read from the log are plain digits, so a missing
    // boot line fails the check for 1, and a missing level line fails the check that it comes
    // later.
    int lines = 0, bootStart = -1, levelStart = -1;
    for (std::string line; std::getline(in, line); ++lines) {
        std::smatch match;
        // The whole line must match, so a single line without its frame in front ends the test
        // here.
        ASSERT_TRUE(std::regex_match(line, match, framed)) << line;
        if (line.find("StartScene : Start()") != std::string::npos)
            bootStart = std::stoi(match[1]);
        if (line.find("Level Number = 1") != std::string::npos)
            levelStart = std::stoi(match[1]);
    }
    EXPECT_GT(lines, 5);
    EXPECT_EQ(bootStart, 1);
    EXPECT_GT(levelStart, bootStart) << "the boot opens the level a frame or two later";
}

TEST(ObservabilityTest, TheDeviceClockRunsAheadByTheOffset) {
    engine::Engine engine(engine::EngineOptions{QT_TEST_ASSETS_DIR, true});
    const auto start = std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 50));
    // With the clock held at a fixed moment, no real time passes between the calls, so the
    // difference below is the offset alone.
    engine::Time::SetLocalClockOverride(start);
    engine::Time::SetLocalClockOffset(151.5);
    // The 151.5 s are compared as 151500 ms: the half second has to survive, not be rounded to
    // whole seconds.
    EXPECT_EQ(engine::Time::LocalNow() - start,
              std::chrono::duration_cast<std::chrono::system_clock::duration>(
                  std::chrono::milliseconds(151500)));

    app::CommandLine commandLine;
    EXPECT_TRUE(app::ParseCommandLine({"--clock-offset", "-30"}, commandLine));
    EXPECT_EQ(commandLine.clockOffsetSeconds, -30.0);
    // As floating-point text, 1e12 and nan both read as numbers, so refusing them takes a check on
    // the value and not just on the text.
    for (const char* bad : {"soon", "1e12", "nan"})
        EXPECT_FALSE(app::ParseCommandLine({"--clock-offset", bad}, commandLine)) << bad;
}

}  // namespace
