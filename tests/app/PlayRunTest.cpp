/*
 * Starts the windowed game with no display and checks its exit code: 2 with a one-line hint when
 * no video driver is named, 0 when the offscreen one is. Display and drivers are picked through
 * environment variables, which belong to the whole process, so each test changes them through a
 * guard that restores them when it goes out of scope.
 */
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/PlayRun.h"
#include "support/TempAssets.h"

namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnvironment {
public:
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    void Set(const std::string& name, const char* value) {
        // Only the first change of a name records the old value; a second would otherwise save the
        // test's own value as the one to put back.
        if (!saved_.contains(name)) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            setenv(name.c_str(), value, 1);
        } else {
            unsetenv(name.c_str());
        }
    }

private:
    // An empty optional means the variable was not set at all, which is kept apart from one set to
    // an empty string.
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(PlayRunTest, WithoutADisplayOneLineSaysHowToRunHeadlessAndTheExitCodeIsTwo) {
    ScopedEnvironment environment;
    environment.Set("DISPLAY", nullptr);
    environment.Set("WAYLAND_DISPLAY", "");
    environment.Set("SDL_VIDEODRIVER", nullptr);
    test::TempAssets data;
    app::CommandLine commandLine;
    commandLine.dataDir = data.Dir();

    testing::internal::CaptureStderr();
    int code = app::PlayInWindow(commandLine);
    std::string error = testing::internal::GetCapturedStderr();

    EXPECT_EQ(code, 2);
    EXPECT_TRUE(error.starts_with("quarterturn: no display to show the game on")) << error;
    EXPECT_NE(error.find("quarterturn run --headless --scene Level1"), std::string::npos) << error;
    // The first newline must also be the last character. An empty text would pass too, since npos
    // equals 0 - 1 in size_t; the prefix check above rules that out.
    EXPECT_EQ(error.find('\n'), error.size() - 1) << "one line: " << error;
}

TEST(PlayRunTest, TheOffscreenDriverAskedForByNameStillPlaysWithoutADisplay) {
    ScopedEnvironment environment;
    environment.Set("DISPLAY", nullptr);
    environment.Set("WAYLAND_DISPLAY", nullptr);
    environment.Set("SDL_VIDEODRIVER", "offscreen");
    environment.Set("SDL_AUDIODRIVER", "dummy");
    test::TempAssets data;
    app::CommandLine commandLine;
    commandLine.dataDir = data.Dir();
    commandLine.frames = 3;
    commandLine.windowWidth = 320;
    commandLine.windowHeight = 160;
    commandLine.assetsDir = QT_TEST_ASSETS_DIR;

    EXPECT_EQ(app::PlayInWindow(commandLine), 0);
}

}  // namespace
