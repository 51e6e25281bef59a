/*
 * Sets SDL's attributes for the next GL context, so Request() must run before the window and
 * context are created.
 */
#include "engine/render/GlContextVersion.h"

#include <SDL.h>

namespace engine {

void GlContextVersion::Request(bool gles) {
    // Drops attributes left over from earlier requests.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

const char* GlContextVersion::Name(bool gles) {
    return gles ? "GLES 3.0" : "GL 3.3 core";
}

}  // namespace engine
