#include "app/Window.h"

#include <algorithm>
#include <cstdlib>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/render/GlContextVersion.h"

namespace app {
namespace {

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}
#endif

void AskForContext(bool gles) {
    engine::GlContextVersion::Request(gles);
    // The renderer draws into its own multisampled targets; the window only shows the result.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

}  // namespace

std::string Window::NoDisplayReason() {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    // SDL's offscreen driver, asked for by name, draws where nothing is shown (CI's smoke runs).
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::string(driver) == "offscreen")
        return {};
    if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY"))
        return {};
    return "no display to show the game on (DISPLAY and WAYLAND_DISPLAY are not set); without "
           "one, run it headless: quarterturn run --headless --scene Level1 --seconds 5 "
           "--screenshot level1.png --size 2340x1080";
#else
    return {};
#endif
}

Window::~Window() {
    if (context_)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_)
        SDL_DestroyWindow(window_);
    // Video and the GL driver stay loaded until the process ends, as for offscreen contexts:
    // unloading Mesa drops what it still holds (and a later window would load it all again).
}

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string& error) {
    std::unique_ptr<Window> window(new Window());
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    // The back gesture arrives as a key press instead of ending the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("SDL video does not start: ") + SDL_GetError();
            return nullptr;
        }
        // Loaded by hand, the GL driver stays when the window goes (SDL unloads one it loaded
        // for a window with that window). Where it cannot be loaded ahead, the window loads it.
        (void)SDL_GL_LoadLibrary(nullptr);
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    window->offscreen_ = driver && std::string(driver) == "offscreen";

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
    // Phones and browsers (WebGL 2) offer GLES 3.0 only.
    const bool order[] = {true};
#else
    const bool order[] = {false, true};
#endif
    std::string reasons;
    for (bool gles : order) {
        AskForContext(gles);
        SDL_Window* handle =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
        if (!handle) {
            reasons += std::string(reasons.empty() ? "" : "; ") + SDL_GetError();
            continue;
        }
        SDL_GLContext context = SDL_GL_CreateContext(handle);
        if (!context) {
            reasons += std::string(reasons.empty() ? "" : "; ") +
                       engine::GlContextVersion::Name(gles) + ": " + SDL_GetError();
            SDL_DestroyWindow(handle);
            continue;
        }
        window->window_ = handle;
        window->context_ = context;
        window->gles_ = gles;
        break;
    }
    if (!window->window_) {
        error = std::string("no window with a ") + engine::GlContextVersion::Name(false) + " or " +
                engine::GlContextVersion::Name(true) + " context (" + reasons + ")";
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->window_, static_cast<SDL_GLContext>(window->context_));
#ifndef __EMSCRIPTEN__
    // Adaptive vsync where the driver has it, plain vsync otherwise; the loop paces itself too.
    // (A browser shows frames at its own frame callback: nothing to ask.)
    if (SDL_GL_SetSwapInterval(-1) != 0)
        SDL_GL_SetSwapInterval(1);
#endif
    return window;
}

glm::ivec2 Window::DrawableSize() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    if (width <= 0 || height <= 0)
        return WindowSize();
    return {width, height};
}

glm::ivec2 Window::WindowSize() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    // At least 1 in each direction, because the density and pointer conversions divide by this
    // size.
    return {std::max(width, 1), std::max(height, 1)};
}

// Returns 0 when the density is unknown, which includes the offscreen driver. Otherwise, a display
// of 96 dpi with a 2340 pixel drawable on a 1170 point window gives a ratio of 2 and a result of
// 192.
float Window::Dpi() const {
    float diagonal = 0.0f;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (offscreen_ || display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0 ||
        diagonal <= 0.0f)
        return 0.0f;
    // SDL reports the density of window points; the drawable may hold more pixels per point.
    float pixelsPerPoint =
        static_cast<float>(DrawableSize().x) / static_cast<float>(WindowSize().x);
    return diagonal * std::max(pixelsPerPoint, 1.0f);
}

// SDL counts y downwards from the top, the result counts upwards from the bottom. With a 1170x540
// window and a 2340x1080 drawable, the point (100, 40) becomes (200, 1000).
glm::vec2 Window::ToScreenPixels(float x, float y) const {
    glm::vec2 drawable(DrawableSize());
    glm::vec2 points(WindowSize());
    glm::vec2 scale = drawable / points;
    return {x * scale.x, drawable.y - y * scale.y};
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace app
