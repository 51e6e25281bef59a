#pragma once

#include <memory>

#include "app/Window.h"

namespace engine {
class Engine;
}

namespace app {

// Plays the engine's current scene in a window until the game quits (the window is closed, the
// back action quits, or options.maxFrames have run): frames given by engine::FrameLoop (paced to
// Time::TargetFrameRate() on the desktop, by the browser's frame callback in a page), paused while
// the window has no focus, is hidden or minimised or the app is in the background, and resumed
// without a jump in game time (the game hears of it through engine::Screen::FocusLost()). Escape
// and the platform's back key run options.onBack, by default engine::Screen::Back().
// Takes the engine, which lives as long as the frames do. Returns the exit code: 0, or 2 with one
// line on stderr when no window or GL context can be made. In the browser it returns 0 as soon as
// the first frame is scheduled and the game plays on. Main thread only.
int RunWindowed(std::unique_ptr<engine::Engine> engine, WindowOptions options);

}  // namespace app
