#pragma once

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/Status.h"

namespace engine {
class InputScript;
}  // namespace engine

namespace app {

// The outcome of replaying one level's solution headless.
struct LevelReplay {
    std::string scene;
    bool reachedGoal = false;
    // Seconds of game time until the goal, or until the replay gave up.
    double seconds = 0.0;
    // Why it failed, empty when it reached the goal.
    std::string problem;
    // The taps the level counted on its controls when its goal ran; -1 without a goal.
    int taps = -1;
};

// Loads every scene and template under the assets folder; returns one message per file that
// does not load.
std::vector<std::string> CheckAllContent(const std::string& assetsDir);

// The screen and the checks of one replay.
struct ReplayOptions {
    // The screen, pixels: the reference phone unless told.
    int screenWidth = 2340;
    int screenHeight = 1080;
    // Also require every control to be fair to see and tap (ControlView) on the first frame,
    // and each control the script presses to be so as it is pressed.
    bool checkControls = false;
    // How long after the script's last event the replay waits for the goal, seconds.
    double graceSeconds = 15.0;
    // A scene file to play in place of the build list's `scene`: a level of the player's own,
    // played as the game plays those (game::CustomLevelPlay) under the name `scene`.
    std::string sceneFile;
};

// Plays `scene` headless with `script` (fresh globals and profile in `dataDir`) until the level
// manager's goal runs, the level restarts, the script's last event is `graceSeconds` behind,
// or a control check fails. Reached when the goal ran before any restart and every check held.
LevelReplay ReplayLevel(const std::string& assetsDir, const std::string& dataDir,
                        const std::string& scene, const engine::InputScript& script,
                        const ReplayOptions& options = {});
// The same with the input file `solutionFile` on the reference phone.
LevelReplay ReplayLevel(const std::string& assetsDir, const std::string& dataDir,
                        const std::string& scene, const std::string& solutionFile,
                        double graceSeconds = 15.0);

// `quarterturn validate`: every scene and template loads and every level of the build list
// has a solution under assets/solutions/ that is fair to a person (LevelFairness: it reaches
// its goal with any one tap a little early or late, and on every screen shape with every
// control in view). Exit 0, or 1 with one line per failure on stderr naming the level, the tap
// and the shape.
int Validate(const CommandLine& commandLine);

// `quarterturn validate FILE`: proves one level file fair as validate proves the shipped ones
// (its scene loads; its solution, FILE's NAME.solution.json unless --solution names another,
// reaches the goal on every shape and with every tap moved). A level of the build list (--name
// naming one) plays from the build list; any other plays as a level of the player's own. With
// --json every problem is a line {"problem": TEXT, "path": OBJECT} and the last line is
// {"proved": BOOL, "goalSeconds": S}. Exit 0 when proved, 1 when a check failed, 2 on bad input.
int ValidateLevelFile(const CommandLine& commandLine);

}  // namespace app
