/*
 * Owns the GL objects a frame passes through: a multisampled colour and depth pair, the
 * single-sample texture it resolves into, and a depth-only shadow texture. Resize builds the first
 * two together and CreateShadowMap the third, so the shadow map survives a change of picture size.
 * A frame is drawn into the scene framebuffer, Resolve copies it to the texture, and Present or
 * ReadResolved takes the picture from there. A GL name of 0 means the object does not exist, and
 * the release methods rely on that.
 */
#include "engine/render/gpu/FrameTargets.h"

#include <algorithm>
#include <cstring>

namespace engine {

FrameTargets::~FrameTargets() {
    Release();
}

// Builds all or nothing: the size is stored at the very end, and a failure runs ReleaseScene,
// which zeroes the size and the scene names. A later call with the same size then gets past the
// early return and tries again.
bool FrameTargets::Resize(int width, int height, int samples, std::string& error) {
    // Zero-sized attachments would make the framebuffer incomplete, so a 0 x 0 request becomes a 1
    // x 1 target.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_ && sceneFramebuffer_)
        return true;
    // The old objects must go first, because the glGen calls below overwrite their names and would
    // leave them unreachable.
    ReleaseScene();
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for more samples than the driver allows is a GL error: a request for 4 becomes 2
    // where the limit is 2, and stays 4 where it is 8.
    samples_ = std::clamp(samples, 0, static_cast<int>(maxSamples));

    glGenRenderbuffers(1, &sceneColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &sceneDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width,
                                     height);
    glGenFramebuffers(1, &sceneFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the scene framebuffer (" + std::to_string(width) + "x" + std::to_string(height) +
                ", " + std::to_string(samples_) + " samples) is incomplete";
        ReleaseScene();
        return false;
    }

    glGenTextures(1, &resolvedColor_);
    glBindTexture(GL_TEXTURE_2D, resolvedColor_);
    // Matches the RGBA8 format and size of the multisampled colour buffer, since a resolving blit
    // cannot scale and GLES also demands equal formats.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Colour alone is enough here: depth testing is already settled in the scene framebuffer.
    glGenFramebuffers(1, &resolvedFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolvedFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolvedColor_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the resolved framebuffer is incomplete";
        ReleaseScene();
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    width_ = width;
    height_ = height;
    return true;
}

bool FrameTargets::CreateShadowMap(int size, std::string& error) {
    if (shadowFramebuffer_ && shadowSize_ == size)
        return true;
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Linear filtering with comparison gives each tap a free 2 x 2 blend.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping makes a lookup just outside the map read the edge texel instead of wrapping round
    // to the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Lookups through a shadow sampler now return a comparison result instead of a depth. Against
    // a stored 0.50, a reference of 0.40 passes and gives 1, while 0.60 gives 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // With no colour attachment, the draw and read buffers must be switched off or desktop GL 3.3
    // calls the framebuffer incomplete. The setting is stored in the framebuffer, so once is
    // enough.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        error = "the shadow map framebuffer is incomplete";
        return false;
    }
    shadowSize_ = size;
    return true;
}

// Leaves the shadow map alone, so Resize can use it between frames. Zeroing the names makes a
// repeated call do nothing.
void FrameTargets::ReleaseScene() {
    if (sceneFramebuffer_)
        glDeleteFramebuffers(1, &sceneFramebuffer_);
    if (sceneColor_)
        glDeleteRenderbuffers(1, &sceneColor_);
    if (sceneDepth_)
        glDeleteRenderbuffers(1, &sceneDepth_);
    if (resolvedFramebuffer_)
        glDeleteFramebuffers(1, &resolvedFramebuffer_);
    if (resolvedColor_)
        glDeleteTextures(1, &resolvedColor_);
    sceneFramebuffer_ = sceneColor_ = sceneDepth_ = resolvedFramebuffer_ = resolvedColor_ = 0;
    width_ = height_ = 0;
}

void FrameTargets::Release() {
    ReleaseScene();
    if (shadowFramebuffer_)
        glDeleteFramebuffers(1, &shadowFramebuffer_);
    if (shadowTexture_)
        glDeleteTextures(1, &shadowTexture_);
    shadowFramebuffer_ = shadowTexture_ = 0;
    shadowSize_ = 0;
}

void FrameTargets::Resolve() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolvedFramebuffer_);
    // Blitting from a multisampled to a single-sample framebuffer combines each pixel's samples
    // into one colour. Both rectangles must be the same size.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
}

void FrameTargets::Present(int windowWidth, int windowHeight) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Equal sizes copy pixel for pixel. Otherwise the whole picture is stretched to fill the
    // window, without keeping its proportions, and linear filtering smooths the result.
    bool sameSize = windowWidth == width_ && windowHeight == height_;
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Image FrameTargets::ReadResolved() const {
    Image image;
    // Before a successful Resize there is nothing to read, so the caller gets a default Image.
    if (!resolvedFramebuffer_)
        return image;
    image.width = width_;
    image.height = height_;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width_) * height_ * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFramebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    image.rgba.resize(bottomUp.size());
    size_t row = static_cast<size_t>(width_) * 4;
    // GL returns the bottom row first, so rows are copied in reverse: with a height of 3, output
    // row 0 comes from row 2 and output row 2 from row 0.
    for (int y = 0; y < height_; ++y)
        std::memcpy(&image.rgba[static_cast<size_t>(y) * row],
                    &bottomUp[static_cast<size_t>(height_ - 1 - y) * row], row);
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    return image;
}

}  // namespace engine
