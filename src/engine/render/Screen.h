#pragma once

#include <functional>

namespace engine {

// The screen the game is shown on, for game code: its size and density, and the platform's back
// action (Escape on a desktop, the back gesture on a phone). The values belong to the running
// engine's renderer; without one they are the default window's (1170 x 540). Main thread only.
class Screen {
public:
    // Drawable size, pixels.
    static int Width();
    static int Height();
    // Dots per inch of the screen.
    static float Dpi();

    // What the back action does from now on; an empty function restores the default, which asks
    // the engine to quit. The game sets it to leave its current menu.
    static void SetBackAction(std::function<void()> action);
    // Runs the back action (the windowed loop calls it on Escape and on the back key).
    static void Back();

    // What happens when the game loses the player (the window loses focus, the app goes to the
    // background); empty, the default, does nothing. The game sets it to pause itself, so that it
    // comes back paused, as it was left.
    static void SetFocusLostAction(std::function<void()> action);
    // Runs it (the windowed loop calls it as it stops running frames).
    static void FocusLost();
};

}  // namespace engine
