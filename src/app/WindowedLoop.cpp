#include "app/WindowedLoop.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include <SDL.h>

#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Engine.h"

namespace app {
namespace {

// A frame that took longer than this (a debugger stop, a dragged window) counts as this long.
constexpr double kLongestFrame = 0.25;

int CannotRun(const std::string& message) {
    std::fprintf(stderr, "quarterturn: %s\n", message.c_str());
    return 2;
}

// Why the game is paused; it runs only when none of these holds.
struct PauseState {
    bool unfocused = false;
    bool minimised = false;
    bool background = false;

    bool Paused() const { return unfocused || minimised || background; }
};

// Sleeps until `deadline` (performance counter ticks): coarse sleeps first, then short waits,
// since SDL_Delay is only as precise as the system's scheduler.
void WaitUntil(uint64_t deadline) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    while (true) {
        uint64_t now = SDL_GetPerformanceCounter();
        if (now >= deadline)
            return;
        double remaining = static_cast<double>(deadline - now) / frequency;
        if (remaining > 0.002) {
            SDL_Delay(static_cast<Uint32>((remaining - 0.001) * 1000.0));
        } else {
            SDL_Delay(0);
        }
    }
}

}  // namespace

int RunWindowed(engine::Engine& engine, const WindowOptions& options) {
    engine::Renderer* renderer = engine.GetSubsystem<engine::Renderer>();
    if (!renderer)
        return CannotRun("the engine has no renderer to show a window with");
    std::string error;
    std::unique_ptr<Window> window = Window::Create(options, error);
    if (!window)
        return CannotRun("cannot open a window: " + error);
    glm::ivec2 drawable = window->DrawableSize();
    if (!renderer->StartGraphics(drawable.x, drawable.y, window->IsGles(), true))
        return CannotRun("cannot draw into the window (see the log above)");
    renderer->SetDpi(window->Dpi());

    PauseState pause;
    auto applyPause = [&](PauseState next, uint64_t& frameStart) {
        bool was = pause.Paused();
        pause = next;
        if (was == pause.Paused())
            return;
        // Game time stands still while paused: the first frame after it is an ordinary one.
        if (!pause.Paused())
            frameStart = SDL_GetPerformanceCounter();
        if (options.onPauseChanged)
            options.onPauseChanged(pause.Paused());
    };

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t frameStart = SDL_GetPerformanceCounter();
    double delta = 1.0 / std::max(engine::Time::TargetFrameRate(), 1);
    int framesRun = 0;
    while (!engine.QuitRequested()) {
        SDL_Event event;
        // While paused, block on events instead of spinning.
        bool got =
            pause.Paused() ? SDL_WaitEventTimeout(&event, 250) == 1 : SDL_PollEvent(&event) == 1;
        while (got) {
            PauseState next = pause;
            switch (event.type) {
                case SDL_QUIT:
                case SDL_APP_TERMINATING:
                    engine.RequestQuit();
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                case SDL_APP_DIDENTERBACKGROUND:
                    next.background = true;
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    next.background = false;
                    break;
                case SDL_WINDOWEVENT:
                    switch (event.window.event) {
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            next.unfocused = true;
                            break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                            next.unfocused = false;
                            break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                        case SDL_WINDOWEVENT_HIDDEN:
                            next.minimised = true;
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_SHOWN:
                            next.minimised = false;
                            break;
                        case SDL_WINDOWEVENT_SIZE_CHANGED: {
                            glm::ivec2 size = window->DrawableSize();
                            renderer->SetScreenSize(size.x, size.y);
                            renderer->SetDpi(window->Dpi());
                            break;
                        }
                        default:
                            break;
                    }
                    break;
                case SDL_KEYDOWN:
                    if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                        event.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
                        if (!event.key.repeat)
                            engine::Screen::Back();
                        break;
                    }
                    if (options.onEvent)
                        options.onEvent(event);
                    break;
                default:
                    if (options.onEvent)
                        options.onEvent(event);
                    break;
            }
            applyPause(next, frameStart);
            got = SDL_PollEvent(&event) == 1;
        }
        if (engine.QuitRequested())
            break;
        if (pause.Paused())
            continue;

        engine.RunFrame(delta);
        window->SwapBuffers();
        if (options.maxFrames > 0 && ++framesRun >= options.maxFrames)
            break;

        const double target = 1.0 / std::max(engine::Time::TargetFrameRate(), 1);
        WaitUntil(frameStart + static_cast<uint64_t>(target * frequency));
        uint64_t now = SDL_GetPerformanceCounter();
        delta = std::min(static_cast<double>(now - frameStart) / frequency, kLongestFrame);
        frameStart = now;
    }

    int code = 0;
    if (!options.screenshotFile.empty()) {
        if (engine::Status status = renderer->Screenshot(options.screenshotFile); !status)
            code = CannotRun(status.Message());
    }
    renderer->StopGraphics();
    return code;
}

}  // namespace app
