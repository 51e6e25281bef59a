/*
 * Finishes a high dynamic range frame with three full-screen programs. Draw sets the shared GL
 * state once, runs DrawBloom when the settings ask for it and the targets have bloom levels, then
 * composites light and glow into the resolved framebuffer. DrawBloom leaves its result in bloom
 * level 0, which the composite samples. The programs must be built by Init before the first Draw.
 */
#include "engine/render/gpu/PostProcessPasses.h"

#include <epoxy/gl.h>

#include "engine/render/gpu/DrawList.h"
#include "engine/render/gpu/FrameTargets.h"
#include "engine/render/gpu/GpuRenderer.h"
#include "engine/render/gpu/ShaderSources.h"

namespace engine {

// The && chain stops at the first program that fails to build, so `error` keeps that program's
// message and the later ones stay unbuilt.
bool PostProcessPasses::Init(bool gles, std::string& error) {
    return down_.Build("bloom down", ShaderSources::FullScreenVertex(),
                       ShaderSources::BloomDownFragment(), gles, error) &&
           up_.Build("bloom up", ShaderSources::FullScreenVertex(),
                     ShaderSources::BloomUpFragment(), gles, error) &&
           composite_.Build("composite", ShaderSources::FullScreenVertex(),
                            ShaderSources::CompositeFragment(), gles, error);
}

void PostProcessPasses::Release() {
    down_.Release();
    up_.Release();
    composite_.Release();
}

// Relies on the state Draw has set: empty vertex array bound, depth test and culling off. With
// three levels the way down writes 0, 1, 2 and the way up adds 2 into 1, then 1 into 0, five draws
// in all.
void PostProcessPasses::DrawBloom(const DrawList& list, FrameTargets& targets, DrawCounts& counts) {
    const int levels = targets.BloomLevels();
    glActiveTexture(GL_TEXTURE0);
    down_.Use();
    down_.Set("uSource", 0);
    glm::ivec2 sourceSize{targets.Width(), targets.Height()};
    GLuint source = targets.HdrGlowTexture();
    for (int level = 0; level < levels; ++level) {
        glm::ivec2 size = targets.BloomSize(level);
        glBindFramebuffer(GL_FRAMEBUFFER, targets.BloomFramebuffer(level));
        glViewport(0, 0, size.x, size.y);
        glBindTexture(GL_TEXTURE_2D, source);
        down_.Set("uSourceTexel", 1.0f / glm::vec2(sourceSize));
        // Only the first halving cuts off dim glow; cutting again on each level would eat into
        // what had already passed.
        down_.Set("uThreshold", level == 0 ? list.post.bloomThreshold : 0.0f);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++counts.drawCalls;
        // The level just written is the next one's source, and its size gives the next texel step.
        source = targets.BloomTexture(level);
        sourceSize = size;
    }
    // Each level takes the spread-out level below it on top of its own glow.
    up_.Use();
    up_.Set("uSource", 0);
    up_.Set("uSpread", list.post.bloomSpread);
    // Adding one to one keeps the glow the way down left in each level; without blending the draw
    // would replace it.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    // A single level starts this at -1, so nothing is added and level 0 stays as it is.
    for (int level = levels - 2; level >= 0; --level) {
        glm::ivec2 size = targets.BloomSize(level);
        glBindFramebuffer(GL_FRAMEBUFFER, targets.BloomFramebuffer(level));
        glViewport(0, 0, size.x, size.y);
        glBindTexture(GL_TEXTURE_2D, targets.BloomTexture(level + 1));
        up_.Set("uSourceTexel", 1.0f / glm::vec2(targets.BloomSize(level + 1)));
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++counts.drawCalls;
    }
    // The composite must overwrite its target, not add to it.
    glDisable(GL_BLEND);
}

void PostProcessPasses::Draw(const DrawList& list, FrameTargets& targets, unsigned emptyVao,
                             DrawCounts& counts) {
    const PostSettings& post = list.post;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(emptyVao);
    const bool bloom = post.bloom && targets.BloomLevels() > 0;
    if (bloom)
        DrawBloom(list, targets, counts);

    glBindFramebuffer(GL_FRAMEBUFFER, targets.ResolvedFramebuffer());
    glViewport(0, 0, targets.Width(), targets.Height());
    composite_.Use();
    glActiveTexture(GL_TEXTURE1);
    // With bloom off the glow texture merely fills the unit, as uBloomOn keeps the shader from
    // adding it.
    glBindTexture(GL_TEXTURE_2D, bloom ? targets.BloomTexture(0) : targets.HdrGlowTexture());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, targets.HdrLightTexture());
    composite_.Set("uScene", 0);
    composite_.Set("uBloom", 1);
    composite_.Set("uBloomOn", bloom ? 1 : 0);
    composite_.Set("uBloomIntensity", post.bloomIntensity);
    composite_.Set("uExposure", post.exposure);
    composite_.Set("uToneMapper", post.toneMapper);
    composite_.Set("uGradeOn", post.grade ? 1 : 0);
    composite_.Set("uContrast", post.contrast);
    composite_.Set("uSaturation", post.saturation);
    composite_.Set("uShadowTint", post.shadowTint);
    composite_.Set("uVignetteOn", post.vignette ? 1 : 0);
    composite_.Set("uVignetteIntensity", post.vignetteIntensity);
    composite_.Set("uVignetteSmoothness", post.vignetteSmoothness);
    composite_.Set("uVignetteColor", post.vignetteColor);
    composite_.Set("uAspect", static_cast<float>(targets.Width()) /
                                  static_cast<float>(std::max(targets.Height(), 1)));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++counts.drawCalls;
}

}  // namespace engine
