#pragma once

#include <memory>
#include <string>

namespace engine {

// A GL context with nothing on screen: a hidden window of SDL's offscreen video driver, which
// renders through EGL with no display at all, so headless runs and tests can draw and take
// screenshots. Desktop GL 3.3 core by default; GLES 3.0 on request (the shaders are written for
// both). The first one starts SDL's video subsystem on the offscreen driver if video is not
// running yet; video and the GL driver then stay loaded until the process ends. Main thread only.
class OffscreenContext {
public:
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // Makes a current context; null with `error` saying why when none can be made.
    static std::unique_ptr<OffscreenContext> Create(std::string& error, bool gles = false);

    // Makes this context current on the calling thread again.
    void MakeCurrent();
    // Whether the context is GLES rather than desktop GL.
    bool IsGles() const { return gles_; }

private:
    OffscreenContext() = default;

    void* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
};

}  // namespace engine
