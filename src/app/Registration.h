#pragma once

#include "app/CommandLine.h"

namespace engine {
class Engine;
}

namespace app {

// Registers the component types of every layer above the engine (toolkit, game) and starts the
// game's services with the command line's settings, so that scenes can be loaded and played.
// `headless` runs get services whose answers arrive deterministically. Fails, with the file and
// the place, when the game's definitions (assets/data/globals.json) do not load: the game must
// not start then.
engine::Status InstallGameLayers(engine::Engine& engine, const CommandLine& commandLine,
                                 bool headless);

// The folder for save profiles and the analytics queue: --data-dir, else the per-user one.
std::string DataDirOf(const CommandLine& commandLine);

}  // namespace app
