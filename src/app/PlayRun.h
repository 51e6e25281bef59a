#pragma once

#include "app/CommandLine.h"

namespace app {

// `quarterturn` (and `quarterturn run --scene X` without --headless): plays in a window from the
// boot scene, from level N with --level, or from the given scene. Returns the exit code: 2, with
// one line on stderr saying how to run headless, when there is no display to show a window on.
int PlayInWindow(const CommandLine& commandLine);

// The back key (Escape, the platform's back): closes the house advert on screen if there is one,
// otherwise runs the game's back action (engine::Screen::Back()). Main thread.
void PressBack();

}  // namespace app
