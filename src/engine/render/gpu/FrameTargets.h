#pragma once

#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/Image.h"

namespace engine {

// The pictures a frame is drawn into: a multisampled colour and depth target for the scene, the
// single-sample picture it resolves to (the screen items are drawn there, screenshots are read
// from it, windows are shown it) and the light's shadow map; for post-processing also a
// multisampled half-float scene with two colour targets (the light and the glow of emissive
// surfaces), their single-sample resolves and the chain of ever smaller glow pictures that bloom
// spreads through. Internal to the renderer and its benchmark; the context they were made in
// must be current. Not copyable.
class FrameTargets {
public:
    FrameTargets() = default;
    ~FrameTargets();
    FrameTargets(const FrameTargets&) = delete;
    FrameTargets& operator=(const FrameTargets&) = delete;

    // (Re)makes the scene targets at `width` x `height` pixels with up to `samples` samples;
    // returns false with `error` when the driver refuses them.
    bool Resize(int width, int height, int samples, std::string& error);
    // Makes the post-processing targets at the current size (after Resize; again after each
    // resize). Returns false with `error` when the driver cannot draw into half floats.
    bool CreateHdr(std::string& error);
    bool HdrReady() const { return hdrFramebuffer_ != 0; }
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
    GLuint HdrFramebuffer() const { return hdrFramebuffer_; }
    GLuint HdrLightTexture() const { return hdrLight_.texture; }
    GLuint HdrGlowTexture() const { return hdrGlow_.texture; }
    // The glow chain: level 0 is half the screen, each next one half again.
    int BloomLevels() const { return static_cast<int>(bloom_.size()); }
    GLuint BloomTexture(int level) const { return bloom_[static_cast<size_t>(level)].texture; }
    GLuint BloomFramebuffer(int level) const {
        return bloom_[static_cast<size_t>(level)].framebuffer;
    }
    glm::ivec2 BloomSize(int level) const { return bloom_[static_cast<size_t>(level)].size; }

    // Copies the multisampled scene into the resolved picture.
    void Resolve() const;
    // Copies the multisampled light and glow into their single-sample textures.
    void ResolveHdr() const;
    // Copies the resolved picture to the default framebuffer of a window of that size.
    void Present(int windowWidth, int windowHeight) const;
    // The resolved picture, rows from the top, alpha forced opaque.
    Image ReadResolved() const;

private:
    // A single-sample half-float picture that can be drawn into and sampled.
    struct Picture {
        GLuint texture = 0;
        GLuint framebuffer = 0;
        glm::ivec2 size{0};
    };
    static bool MakePicture(Picture& picture, glm::ivec2 size);
    static void ReleasePicture(Picture& picture);
    void ReleaseScene();
    void ReleaseHdr();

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
    GLuint hdrFramebuffer_ = 0;
    GLuint hdrLightBuffer_ = 0;
    GLuint hdrGlowBuffer_ = 0;
    GLuint hdrDepthBuffer_ = 0;
    Picture hdrLight_;
    Picture hdrGlow_;
    std::vector<Picture> bloom_;
};

}  // namespace engine
