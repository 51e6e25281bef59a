#pragma once

#include "app/Window.h"

namespace engine {
class Engine;
}

namespace app {

// Plays the engine's current scene in a window until the game quits (the window is closed, the
// back action quits, or options.maxFrames have run): frames paced to Time::TargetFrameRate(),
// paused while the window has no focus, is minimised or the app is in the background, and resumed
// without a jump in game time. Escape and the platform's back key run engine::Screen::Back().
// Returns the exit code: 0, or 2 with one line on stderr when no window or GL context can be
// made. Main thread only.
int RunWindowed(engine::Engine& engine, const WindowOptions& options);

}  // namespace app
