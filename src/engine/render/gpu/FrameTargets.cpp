/*
 * Allocates the GL storage a frame passes through and moves pictures between its stages. Resize
 * must succeed first, because CreateHdr borrows its size and sample count; the shadow map depends
 * on neither. A frame is drawn into a multisampled target, brought down to one sample by Resolve
 * or ResolveHdr, then shown by Present or copied to memory by ReadResolved. A GL name of 0 means
 * nothing is held. Changing the size drops the half-float targets too, so they have to be created
 * again.
 */
#include "engine/render/gpu/FrameTargets.h"

#include <algorithm>
#include <cstring>

namespace engine {

// Release touches GL only for nonzero names, so an object that never created anything can be
// destroyed without a context.
FrameTargets::~FrameTargets() {
    Release();
}

bool FrameTargets::Resize(int width, int height, int samples, std::string& error) {
    // A minimised window can report 0 x 0; at least 1 x 1 keeps the storage attachable.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_ && sceneFramebuffer_)
        return true;
    ReleaseScene();
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The driver's limit wins: a request for 8 samples where the limit is 4 stores 4. CreateHdr
    // reuses the clamped value.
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

    // Same size and RGBA8 format as the multisampled colour, which is what a resolving blit
    // requires.
    glGenTextures(1, &resolvedColor_);
    glBindTexture(GL_TEXTURE_2D, resolvedColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenFramebuffers(1, &resolvedFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolvedFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolvedColor_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the resolved framebuffer is incomplete";
        ReleaseScene();
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Recorded only once both framebuffers are complete. After a failure they stay at the 0 set by
    // ReleaseScene, so the next call tries again.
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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling now returns the result of a comparison instead of a depth. With LEQUAL and a stored
    // depth of 0.40, a reference of 0.55 gives 0 (shadowed) and one of 0.40 gives 1 (lit).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // There is no colour attachment, so drawing and reading colour are switched off; older desktop
    // GL calls the framebuffer incomplete otherwise.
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

// Leaves its framebuffer bound and, on failure, leaves the new objects in `picture`, so the caller
// must restore the binding and release them. CreateHdr does both.
bool FrameTargets::MakePicture(Picture& picture, glm::ivec2 size) {
    picture.size = glm::max(size, glm::ivec2(1));
    glGenTextures(1, &picture.texture);
    glBindTexture(GL_TEXTURE_2D, picture.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, picture.size.x, picture.size.y, 0, GL_RGBA,
                 GL_HALF_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The default wrap mode repeats, which would let a filter reaching past one edge pick up light
    // from the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &picture.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, picture.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture.texture, 0);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void FrameTargets::ReleasePicture(Picture& picture) {
    if (picture.framebuffer)
        glDeleteFramebuffers(1, &picture.framebuffer);
    if (picture.texture)
        glDeleteTextures(1, &picture.texture);
    // Back to zero names, so releasing the same picture twice does nothing.
    picture = Picture();
}

bool FrameTargets::CreateHdr(std::string& error) {
    ReleaseHdr();
    if (!sceneFramebuffer_) {
        error = "post-processing needs the scene targets first";
        return false;
    }
    // One helper for all three buffers keeps their size and sample count equal; attachments with
    // mixed sample counts make a framebuffer incomplete.
    auto storage = [&](GLuint& buffer, GLenum format) {
        glGenRenderbuffers(1, &buffer);
        glBindRenderbuffer(GL_RENDERBUFFER, buffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, format, width_, height_);
    };
    storage(hdrLightBuffer_, GL_RGBA16F);
    storage(hdrGlowBuffer_, GL_RGBA16F);
    storage(hdrDepthBuffer_, GL_DEPTH_COMPONENT24);
    glGenFramebuffers(1, &hdrFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, hdrFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              hdrLightBuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_RENDERBUFFER,
                              hdrGlowBuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              hdrDepthBuffer_);
    const GLenum both[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    // By default only attachment 0 is written, and the glow output would be lost.
    glDrawBuffers(2, both);
    // Checked before MakePicture, which binds a framebuffer of its own.
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    complete = complete && MakePicture(hdrLight_, {width_, height_}) &&
               MakePicture(hdrGlow_, {width_, height_});
    // At 1280 x 720 the levels are 640 x 360, 320 x 180, 160 x 90, 80 x 45 and 40 x 22. At 64 x 16
    // only 32 x 8 and 16 x 4 are made, since 8 x 2 falls below the limit of 4.
    glm::ivec2 size{width_ / 2, height_ / 2};
    // Five halvings spread a glow over about a tenth of the screen; tiny levels add nothing.
    for (int level = 0; complete && level < 5 && std::min(size.x, size.y) >= 4; ++level) {
        // Added to the chain before it is made, so that ReleaseHdr also finds a level whose
        // creation failed.
        bloom_.emplace_back();
        complete = MakePicture(bloom_.back(), size);
        size /= 2;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The chain is also empty when the shorter side is under 8 pixels (7 / 2 = 3), and that counts
    // as a failure too.
    if (!complete || bloom_.empty()) {
        error = "the half-float post-processing targets (" + std::to_string(width_) + "x" +
                std::to_string(height_) + ") cannot be drawn into";
        ReleaseHdr();
        return false;
    }
    return true;
}

// Safe to repeat, as names return to 0 and the chain is emptied. HdrReady turns false here because
// it tests hdrFramebuffer_.
void FrameTargets::ReleaseHdr() {
    if (hdrFramebuffer_)
        glDeleteFramebuffers(1, &hdrFramebuffer_);
    for (GLuint* buffer : {&hdrLightBuffer_, &hdrGlowBuffer_, &hdrDepthBuffer_})
        if (*buffer)
            glDeleteRenderbuffers(1, buffer);
    hdrFramebuffer_ = hdrLightBuffer_ = hdrGlowBuffer_ = hdrDepthBuffer_ = 0;
    ReleasePicture(hdrLight_);
    ReleasePicture(hdrGlow_);
    for (Picture& picture : bloom_)
        ReleasePicture(picture);
    bloom_.clear();
}

// A blit reads a single colour attachment, so the light and the glow are resolved one after the
// other, each into its own framebuffer.
void FrameTargets::ResolveHdr() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, hdrFramebuffer_);
    const Picture* pictures[] = {&hdrLight_, &hdrGlow_};
    for (int attachment = 0; attachment < 2; ++attachment) {
        glReadBuffer(GL_COLOR_ATTACHMENT0 + attachment);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, pictures[attachment]->framebuffer);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    // The read buffer is stored in the framebuffer object, so hdrFramebuffer_ would otherwise keep
    // reading from the glow.
    glReadBuffer(GL_COLOR_ATTACHMENT0);
}

// The half-float targets go first because they were made at the size being given up here.
void FrameTargets::ReleaseScene() {
    ReleaseHdr();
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
    // A multisampled source has to be copied at equal size, so any scaling to the window is left
    // to Present.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
}

void FrameTargets::Present(int windowWidth, int windowHeight) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    bool sameSize = windowWidth == width_ && windowHeight == height_;
    // The source has one sample by now, so it may be stretched. Equal sizes use NEAREST for an
    // exact copy; otherwise LINEAR smooths the scaling.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Returns a default Image when no scene targets exist. Call it after Resolve or post-processing
// has filled the resolved picture.
Image FrameTargets::ReadResolved() const {
    Image image;
    if (!resolvedFramebuffer_)
        return image;
    image.width = width_;
    image.height = height_;
    // The cast comes first so that the whole product is computed in size_t rather than int.
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width_) * height_ * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFramebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    image.rgba.resize(bottomUp.size());
    size_t row = static_cast<size_t>(width_) * 4;
    // GL returns the bottom row first. With a height of 3, output rows 0, 1 and 2 come from rows
    // 2, 1 and 0.
    for (int y = 0; y < height_; ++y)
        std::memcpy(&image.rgba[static_cast<size_t>(y) * row],
                    &bottomUp[static_cast<size_t>(height_ - 1 - y) * row], row);
    // Alpha is the fourth byte of each pixel: indices 3, 7, 11 and so on.
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    return image;
}

}  // namespace engine
