#pragma once

#include <string>

#include "engine/core/Status.h"

namespace engine {
class Engine;
}

namespace app {

// Every way into the game starts with the boot scene. A scene named on the command line (a
// level, a menu, a scene file) that is not the boot scene itself is handed to the boot, which
// opens it once the profile is loaded and its services run (game::LaunchRequest). Asks for the
// first scene; an unknown name or a missing file is refused here.
engine::Status OpenThroughBoot(engine::Engine& engine, const std::string& scene);

// Headless runs: runs the boot's frames until the scene asked for is playing, so that the run's
// frames, input times and pictures begin with that scene. Fails when the boot could not open it.
engine::Status FinishBoot(engine::Engine& engine);

}  // namespace app
