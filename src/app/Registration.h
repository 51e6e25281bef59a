#pragma once

#include "app/CommandLine.h"

namespace engine {
class Engine;
}

namespace app {

// Registers the component types of every layer above the engine (toolkit, game) and starts the
// game's services with the command line's settings, so that scenes can be loaded and played.
// `headless` runs get services whose answers arrive deterministically.
void InstallGameLayers(engine::Engine& engine, const CommandLine& commandLine, bool headless);

// The folder for save profiles and the analytics queue: --data-dir, else the per-user one.
std::string DataDirOf(const CommandLine& commandLine);

}  // namespace app
