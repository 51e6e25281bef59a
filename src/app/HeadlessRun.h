#pragma once

#include "app/CommandLine.h"

namespace app {

// `quarterturn run`: loads one scene, runs a fixed number of frames (deterministic when headless),
// feeds the input file, writes the log, the state dump and a screenshot. Returns the exit code.
int RunScene(const CommandLine& commandLine);

// The assets folder a command line means.
std::string AssetsDirOf(const CommandLine& commandLine);
// Whether `assetsDir` is a folder; otherwise one message naming it and why.
engine::Status CheckAssetsFolder(const std::string& assetsDir);

// Prints "quarterturn: <message>" on stderr and returns 2.
int BadInput(const std::string& message);

}  // namespace app
