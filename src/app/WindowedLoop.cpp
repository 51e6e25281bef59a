#include "app/WindowedLoop.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include <SDL.h>

#include "engine/core/FrameLoop.h"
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

    // The reasons are kept apart because they can overlap: a window that is minimised and also
    // loses focus stays paused until it has been both restored and focused again.
    bool Paused() const { return unfocused || minimised || background; }
};

// One windowed game from its first frame to its last: what the frame loop's passes share. It
// owns the engine and the window, since in the browser the frames outlive RunWindowed's call.
class WindowedRun {
public:
    WindowedRun(std::unique_ptr<engine::Engine> engine, std::unique_ptr<Window> window,
                WindowOptions options)
        : engine_(std::move(engine)),
          window_(std::move(window)),
          options_(std::move(options)),
          renderer_(*engine_->GetSubsystem<engine::Renderer>()) {}

    // One pass of the frame loop: the events that came, then a frame unless paused.
    engine::FrameResult Pass();

    // 0, or the code of the failure met at the end (a screenshot that could not be written).
    int ExitCode() const { return exitCode_; }

private:
    void Handle(const SDL_Event& event, PauseState& next);
    void HandleWindowEvent(const SDL_WindowEvent& event, PauseState& next);
    void ApplyPause(PauseState next);
    double NextDelta();
    engine::FrameResult Finish();

    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<Window> window_;
    WindowOptions options_;
    engine::Renderer& renderer_;
    PauseState pause_;
    uint64_t frameStart_ = 0;
    // The next frame is an ordinary one: the first, and the first after a pause.
    bool freshStart_ = true;
    int framesRun_ = 0;
    int exitCode_ = 0;
};

engine::FrameResult WindowedRun::Pass() {
    SDL_Event event;
    // While paused, block on events instead of spinning, where the platform lets a pass block.
    bool got = pause_.Paused() && engine::FrameLoop::MayBlock()
                   ? SDL_WaitEventTimeout(&event, 250) == 1
                   : SDL_PollEvent(&event) == 1;
    while (got) {
        PauseState next = pause_;
        Handle(event, next);
        ApplyPause(next);
        got = SDL_PollEvent(&event) == 1;
    }
    if (engine_->QuitRequested())
        return Finish();
    if (pause_.Paused())
        return engine::FrameResult::Idle;

    engine_->RunFrame(NextDelta());
    window_->SwapBuffers();
    if (options_.maxFrames > 0 && ++framesRun_ >= options_.maxFrames)
        return Finish();
    return engine_->QuitRequested() ? Finish() : engine::FrameResult::Ran;
}

void WindowedRun::Handle(const SDL_Event& event, PauseState& next) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            engine_->RequestQuit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            next.background = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            next.background = false;
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window, next);
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                event.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
                if (event.key.repeat)
                    break;
                if (options_.onBack) {
                    options_.onBack();
                } else {
                    engine::Screen::Back();
                }
                break;
            }
            if (options_.onEvent)
                options_.onEvent(event);
            break;
        default:
            if (options_.onEvent)
                options_.onEvent(event);
            break;
    }
}

void WindowedRun::HandleWindowEvent(const SDL_WindowEvent& event, PauseState& next) {
    switch (event.event) {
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
            glm::ivec2 size = window_->DrawableSize();
            renderer_.SetScreenSize(size.x, size.y);
            renderer_.SetDpi(window_->Dpi());
            break;
        }
        default:
            break;
    }
}

void WindowedRun::ApplyPause(PauseState next) {
    bool was = pause_.Paused();
    pause_ = next;
    if (was == pause_.Paused())
        return;
    // Game time stands still while paused: the first frame after it is an ordinary one.
    if (!pause_.Paused())
        freshStart_ = true;
    if (options_.onPauseChanged)
        options_.onPauseChanged(pause_.Paused());
}

double WindowedRun::NextDelta() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t now = SDL_GetPerformanceCounter();
    double delta = static_cast<double>(now - frameStart_) / frequency;
    if (freshStart_)
        delta = 1.0 / std::max(engine::Time::TargetFrameRate(), 1);
    freshStart_ = false;
    frameStart_ = now;
    return std::min(delta, kLongestFrame);
}

engine::FrameResult WindowedRun::Finish() {
    if (!options_.screenshotFile.empty()) {
        if (engine::Status status = renderer_.Screenshot(options_.screenshotFile); !status)
            exitCode_ = CannotRun(status.Message());
    }
    renderer_.StopGraphics();
    return engine::FrameResult::Stop;
}

}  // namespace

int RunWindowed(std::unique_ptr<engine::Engine> engine, WindowOptions options) {
    engine::Renderer* renderer = engine->GetSubsystem<engine::Renderer>();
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

    auto run =
        std::make_shared<WindowedRun>(std::move(engine), std::move(window), std::move(options));
    engine::FrameLoop::Run([run] { return run->Pass(); });
    return run->ExitCode();
}

}  // namespace app
