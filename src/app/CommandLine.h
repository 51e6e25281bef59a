#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Status.h"
#include "sdk/ads/AdNetworkSettings.h"
#include "sdk/analytics/AnalyticsSettings.h"

namespace app {

// What the command line asked for. DESIGN.md section 12 lists the flags.
struct CommandLine {
    enum class Mode { Play, Run, Validate, Edit, Help };
    Mode mode = Mode::Play;

    // Common to every mode.
    std::string assetsDir;  // empty: the game's own assets folder
    std::string dataDir;    // empty: the per-user preferences folder
    int profile = 1;
    sdk::ads::AdNetworkMode adsMode = sdk::ads::AdNetworkMode::Fill;
    sdk::analytics::AnalyticsMode analyticsMode = sdk::analytics::AnalyticsMode::On;
    // Seconds added to the device clock (advert intervals); 0 keeps it true.
    double clockOffsetSeconds = 0.0;
    // Whether --log file lines carry their frame number.
    bool logFrameNumbers = false;
    // Not a flag: the command is its process's last work (main sets it), so its engine leaves
    // its assets for the exit to take back (EngineOptions::endsWithProcess). Commands run inside
    // a test leave it off.
    bool endsProcess = false;

    // Play.
    std::optional<int> level;
    int windowWidth = 1170;
    int windowHeight = 540;

    // Run.
    bool headless = false;
    std::string scene;
    std::optional<int> frames;
    std::optional<double> seconds;
    std::string inputFile;
    std::string logFile;
    std::string dumpStateFile;
    std::string screenshotFile;
    // The screen of a headless run, pixels (`--size`): what the camera and the controls see,
    // with or without a screenshot of it.
    int screenshotWidth = 1170;
    int screenshotHeight = 540;

    // Edit: the level (a name of the build list, of the player's own levels, or a scene file)
    // and where saving writes it (empty: back where it came from).
    std::string editLevel;
    std::string outFile;

    // Validate: one level file to prove fair instead of the whole build list, its solution
    // (empty: NAME.solution.json beside it), the name it plays under, and JSON lines on stdout.
    std::string levelFile;
    std::string solutionFile;
    std::string levelName;
    bool jsonReport = false;
};

// Reads the arguments after the program name. A bad flag or value gives one message naming it.
engine::Status ParseCommandLine(const std::vector<std::string>& args, CommandLine& out);

// The usage text printed by --help.
std::string UsageText();

}  // namespace app
