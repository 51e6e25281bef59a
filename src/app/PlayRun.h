#pragma once

#include <functional>

#include "app/CommandLine.h"
#include "engine/core/Status.h"

namespace engine {
class Engine;
}

namespace app {

// `quarterturn` (and `quarterturn run --scene X` without --headless): plays in a window from the
// boot scene, from level N with --level, or from the given scene. Returns the exit code: 2, with
// one line on stderr saying how to run headless, when there is no display to show a window on.
// `prepare` runs once the game's layers are installed, before the first scene (the editor
// opens its level there); a failure is bad input.
int PlayInWindow(const CommandLine& commandLine,
                 const std::function<engine::Status(engine::Engine&)>& prepare = {});

// The back key (Escape, the platform's back): closes the house advert on screen if there is one,
// otherwise runs the game's back action (engine::Screen::Back()). Main thread.
void PressBack();

}  // namespace app
