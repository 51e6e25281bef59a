#pragma once

#include <string>

#include <epoxy/gl.h>

#include "engine/render/Image.h"

namespace engine {

// The pictures a frame is drawn into: a multisampled colour and depth target for the scene, the
// single-sample picture it resolves to (the screen items are drawn there, screenshots are read
// from it, windows are shown it) and the light's shadow map. Internal to the renderer and its
// benchmark; the context they were made in must be current. Not copyable.
class FrameTargets {
public:
    FrameTargets() = default;
    ~FrameTargets();
    FrameTargets(const FrameTargets&) = delete;
    FrameTargets& operator=(const FrameTargets&) = delete;

    // (Re)makes the scene targets at `width` x `height` pixels with up to `samples` samples;
    // returns false with `error` when the driver refuses them.
    bool Resize(int width, int height, int samples, std::string& error);
    // Makes the square shadow map of `size` texels (once).
    bool CreateShadowMap(int size, std::string& error);
    void Release();

    int Width() const { return width_; }
    int Height() const { return height_; }
    GLuint SceneFramebuffer() const { return sceneFramebuffer_; }
    GLuint ResolvedFramebuffer() const { return resolvedFramebuffer_; }
    GLuint ShadowFramebuffer() const { return shadowFramebuffer_; }
    GLuint ShadowTexture() const { return shadowTexture_; }
    int ShadowMapSize() const { return shadowSize_; }

    // Copies the multisampled scene into the resolved picture.
    void Resolve() const;
    // Copies the resolved picture to the default framebuffer of a window of that size.
    void Present(int windowWidth, int windowHeight) const;
    // The resolved picture, rows from the top, alpha forced opaque.
    Image ReadResolved() const;

private:
    void ReleaseScene();

    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
    GLuint sceneFramebuffer_ = 0;
    GLuint sceneColor_ = 0;
    GLuint sceneDepth_ = 0;
    GLuint resolvedFramebuffer_ = 0;
    GLuint resolvedColor_ = 0;
    GLuint shadowFramebuffer_ = 0;
    GLuint shadowTexture_ = 0;
    int shadowSize_ = 0;
};

}  // namespace engine
