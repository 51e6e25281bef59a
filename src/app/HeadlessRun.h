#pragma once

#include <functional>

#include "app/CommandLine.h"

namespace engine {
class Engine;
}

namespace app {

// What another command adds to a headless run (the editor's `edit --headless`).
struct HeadlessHooks {
    // After the game's layers are installed, before the first scene; a failure is bad input.
    std::function<engine::Status(engine::Engine&)> prepare;
    // Runs the frames in place of the --frames / --seconds count.
    std::function<void(engine::Engine&)> run;
    // After the frames, before the screenshot and the state dump; gives the exit code.
    std::function<int(engine::Engine&)> finish;
};

// `quarterturn run`: loads one scene, runs a fixed number of frames (deterministic when headless),
// feeds the input file, writes the log, the state dump and a screenshot. Returns the exit code.
int RunScene(const CommandLine& commandLine, const HeadlessHooks& hooks = {});
// The frames a run's --frames or --seconds ask for (one when neither is given).
int FramesToRun(const CommandLine& commandLine);

// The assets folder a command line means.
std::string AssetsDirOf(const CommandLine& commandLine);
// Whether `assetsDir` is a folder; otherwise one message naming it and why.
engine::Status CheckAssetsFolder(const std::string& assetsDir);

// Prints "quarterturn: <message>" on stderr and returns 2.
int BadInput(const std::string& message);

}  // namespace app
