#pragma once

namespace engine {

// The GL the renderer's shaders are written for: desktop GL 3.3 core, or GLES 3.0 (phones, and
// browsers through WebGL 2). The game's window and the offscreen contexts both ask SDL for their
// context through here, so they make the same choice. Main thread only.
struct GlContextVersion {
    // Resets SDL's GL attributes and asks for the next context to be `gles` or desktop GL, of the
    // version above, double buffered. SDL's video must be running.
    static void Request(bool gles);
    // How messages name it: "GL 3.3 core" or "GLES 3.0".
    static const char* Name(bool gles);
};

}  // namespace engine
