#pragma once

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/Status.h"

namespace app {

// The outcome of replaying one level's solution headless.
struct LevelReplay {
    std::string scene;
    bool reachedGoal = false;
    // Seconds of game time until the goal, or until the replay gave up.
    double seconds = 0.0;
    // Why it failed, empty when it reached the goal.
    std::string problem;
};

// Loads every scene and template under the assets folder; returns one message per file that
// does not load.
std::vector<std::string> CheckAllContent(const std::string& assetsDir);

// Plays `scene` headless with the input script `solutionFile` (fresh globals and profile in
// `dataDir`) until the level manager's goal runs, the level restarts, or the script's last event
// is `graceSeconds` behind. Reached when the goal ran before any restart.
LevelReplay ReplayLevel(const std::string& assetsDir, const std::string& dataDir,
                        const std::string& scene, const std::string& solutionFile,
                        double graceSeconds = 15.0);

// `quarterturn validate`: every scene and template loads and every level of the build list
// has a solution under assets/solutions/ that reaches its goal. Exit 0, or 1 with one line per
// failure on stderr.
int Validate(const CommandLine& commandLine);

}  // namespace app
