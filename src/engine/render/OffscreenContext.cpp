#include "engine/render/OffscreenContext.h"

#include <SDL.h>

#include "engine/render/GlContextVersion.h"

namespace engine {

OffscreenContext::~OffscreenContext() {
    if (context_)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_)
        SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
}

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string& error, bool gles) {
    std::unique_ptr<OffscreenContext> result(new OffscreenContext());
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // The offscreen driver even when a display exists: pictures must not depend on it.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot start SDL's offscreen video driver: ") + SDL_GetError();
            SDL_ResetHint(SDL_HINT_VIDEODRIVER);
            return nullptr;
        }
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        // Video and the GL driver stay loaded until the process ends: loading them again for
        // every engine of a test run costs far more, and unloading Mesa drops what it still holds.
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            error = std::string("cannot load the GL driver: ") + SDL_GetError();
            return nullptr;
        }
    }
    GlContextVersion::Request(gles);
    SDL_Window* window = SDL_CreateWindow("Quarterturn (offscreen)", 0, 0, 64, 64,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        error = std::string("cannot create an offscreen window: ") + SDL_GetError();
        return nullptr;
    }
    result->window_ = window;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("cannot create an offscreen ") + GlContextVersion::Name(gles) +
                " context: " + SDL_GetError();
        return nullptr;
    }
    result->context_ = context;
    result->gles_ = gles;
    return result;
}

void OffscreenContext::MakeCurrent() {
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_));
}

}  // namespace engine
