#pragma once

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;
union SDL_Event;

namespace app {

// How the game's window is opened and how the windowed loop runs.
struct WindowOptions {
    // Window size in screen points; the drawable may have more pixels on high-density screens.
    int width = 1170;
    int height = 540;
    std::string title = "Quarterturn";
    bool resizable = true;
    // Stops the loop after this many frames; 0 runs until the game quits (smoke tests).
    int maxFrames = 0;
    // Writes a PNG of the last frame here when the loop ends; empty for none.
    std::string screenshotFile;
    // Receives every SDL event the loop does not handle itself (mouse, touch, keys other than
    // the back key), on the main thread before the frame runs; the input subsystem hooks in here.
    std::function<void(const SDL_Event&)> onEvent;
    // Told true when the game pauses (focus lost, minimised, sent to the background) and false
    // when it resumes; audio can follow it.
    std::function<void(bool paused)> onPauseChanged;
    // What Escape and the platform's back key do; empty runs engine::Screen::Back().
    std::function<void()> onBack;
};

// The game's SDL window with its GL context (desktop GL 3.3 core, or GLES 3.0 where that is what
// the platform offers), high-DPI aware. Without a display it opens only when SDL's offscreen
// driver is asked for by name (SDL_VIDEODRIVER=offscreen, as CI's smoke runs do): a window that
// nobody can see must not run for ever. Owns the window and the context; main thread only.
class Window {
public:
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Why no window can be shown here (no display, and no offscreen driver asked for), as one
    // sentence that says how to run without one; empty when a window can open.
    static std::string NoDisplayReason();
    // Opens the window and makes its context current; null with `error` saying why.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error);

    // The drawable size in pixels.
    glm::ivec2 DrawableSize() const;
    // The window size in screen points (the unit of SDL mouse coordinates).
    glm::ivec2 WindowSize() const;
    // Pixels per inch of the drawable.
    float Dpi() const;
    bool IsGles() const { return gles_; }
    // Whether the window runs on SDL's offscreen driver (nothing is shown).
    bool IsOffscreen() const { return offscreen_; }
    // A point in window points (SDL mouse coordinates, origin top left) as screen pixels from the
    // bottom left, the renderer's and the cameras' screen coordinates.
    glm::vec2 ToScreenPixels(float x, float y) const;
    // Shows the frame drawn into the default framebuffer.
    void SwapBuffers();
    SDL_Window* Handle() const { return window_; }

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool offscreen_ = false;
};

}  // namespace app
