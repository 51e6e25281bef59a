/*
 * Turns a finished DrawList into GL calls. Init builds the shaders, meshes, buffers and shadow
 * map, and Resize makes the targets; both must succeed before Draw can produce a picture. Draw
 * uploads the frame's data once, then runs the shadow pass, the background, the meshes and
 * sprites, the resolve or post-processing, and finally the screen items. The passes share GL state
 * such as culling, blending, depth writes and the active texture unit, so their order matters. One
 * flag, hdrFrame_, is settled early in Draw and tells the later steps which targets and shader
 * outputs to use.
 */
#include "engine/render/gpu/GpuRenderer.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/render/MeshData.h"
#include "engine/render/gpu/DrawList.h"
#include "engine/render/gpu/FontAtlas.h"
#include "engine/render/gpu/ShaderSources.h"

namespace engine {
namespace {

// With a buffer bound, glVertexAttribPointer takes a byte offset in its pointer parameter, hence
// the cast.
const void* ByteOffset(size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes));
}

// Replaces the whole contents but keeps the buffer's name, so vertex arrays that refer to it stay
// valid.
template <class Vertex>
void Stream(GLuint buffer, const std::vector<Vertex>& vertices) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Orphaning the old storage lets the driver keep drawing last frame's data meanwhile.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STREAM_DRAW);
}

void UseBlending(bool additive) {
    glEnable(GL_BLEND);
    // Destination alpha stays opaque so screenshots and windows never see through.
    if (additive) {
        // The factors ZERO and ONE leave destination alpha exactly as it was, while the colour is
        // added on top.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        // Alpha becomes a + d * (1 - a): drawing 0.25 over an opaque 1 gives 0.25 + 0.75 = 1.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

}  // namespace

GpuRenderer::~GpuRenderer() {
    Release();
}

// Can be called again, since it starts from a full Release. The failure paths release as well, so
// a half-built renderer is not kept.
bool GpuRenderer::Init(bool gles, std::string& error) {
    Release();
    gles_ = gles;
    if (!BuildPrograms(error)) {
        Release();
        return false;
    }
    // The enum value is the index into meshes_, and the draw methods look meshes up the same way.
    for (int kind = 0; kind < kPrimitiveMeshCount; ++kind)
        meshes_[kind].Upload(MeshData::Primitive(static_cast<PrimitiveMesh>(kind)));

    glGenBuffers(1, &instanceBuffer_);
    glGenBuffers(1, &spriteBuffer_);
    glGenBuffers(1, &screenBuffer_);
    // Core profiles refuse to draw without a vertex array, even when the shader reads no
    // attributes. The background triangle uses this one.
    glGenVertexArrays(1, &emptyVao_);
    // Must follow the glGenBuffers calls, because the vertex arrays record the buffer names.
    MakeVertexArrays();

    glGenTextures(1, &atlasTexture_);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    // The default minifying filter expects mipmaps; with only level 0 present the texture would be
    // incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Only reserves the storage; UploadAtlas fills it from Draw.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, 0, GL_RED,
                 GL_UNSIGNED_BYTE, nullptr);
    ramps_.Create();

    if (!targets_.CreateShadowMap(kShadowMapSize, error)) {
        Release();
        return false;
    }
    // Set last, because Draw returns empty counts until everything above exists.
    ready_ = true;
    return true;
}

bool GpuRenderer::BuildPrograms(std::string& error) {
    // Holds a reference, so Build works on the member itself and not on a copy.
    struct Program {
        ShaderProgram& program;
        const char* name;
        std::string_view vertex;
        std::string_view fragment;
    };
    Program programs[] = {
        {meshShader_, "mesh", ShaderSources::MeshVertex(), ShaderSources::MeshFragment()},
        {depthShader_, "depth", ShaderSources::DepthVertex(), ShaderSources::DepthFragment()},
        {backgroundShader_, "background", ShaderSources::BackgroundVertex(),
         ShaderSources::BackgroundFragment()},
        {spriteShader_, "sprite", ShaderSources::SpriteVertex(), ShaderSources::SpriteFragment()},
        {screenShader_, "screen", ShaderSources::ScreenVertex(), ShaderSources::ScreenFragment()},
    };
    // Stops at the first program that fails, with its message in `error`; Init then releases those
    // already built.
    for (Program& entry : programs)
        if (!entry.program.Build(entry.name, entry.vertex, entry.fragment, gles_, error))
            return false;
    return post_.Init(gles_, error);
}

// Each attribute pointer captures the buffer bound to GL_ARRAY_BUFFER at that moment, so the bind
// has to come before the pointers. The attribute numbers and component counts must match the
// inputs of the sprite and screen vertex shaders, and a changed vertex struct needs a matching
// change here.
void GpuRenderer::MakeVertexArrays() {
    glGenVertexArrays(1, &spriteVao_);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    constexpr auto spriteStride = static_cast<GLsizei>(sizeof(SpriteVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, spriteStride,
                          ByteOffset(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, spriteStride,
                          ByteOffset(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, spriteStride,
                          ByteOffset(offsetof(SpriteVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, spriteStride,
                          ByteOffset(offsetof(SpriteVertex, extra)));

    glGenVertexArrays(1, &screenVao_);
    glBindVertexArray(screenVao_);
    glBindBuffer(GL_ARRAY_BUFFER, screenBuffer_);
    constexpr auto screenStride = static_cast<GLsizei>(sizeof(ScreenVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, screenStride,
                          ByteOffset(offsetof(ScreenVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, screenStride,
                          ByteOffset(offsetof(ScreenVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, screenStride,
                          ByteOffset(offsetof(ScreenVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, screenStride,
                          ByteOffset(offsetof(ScreenVertex, shape)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, screenStride,
                          ByteOffset(offsetof(ScreenVertex, kind)));
    glBindVertexArray(0);
}

void GpuRenderer::Release() {
    post_.Release();
    ramps_.Release();
    // Gives post-processing a fresh attempt after the next Init.
    hdrTried_ = false;
    meshShader_.Release();
    depthShader_.Release();
    backgroundShader_.Release();
    spriteShader_.Release();
    screenShader_.Release();
    for (GpuMesh& mesh : meshes_)
        mesh.Release();
    targets_.Release();
    for (GLuint* buffer : {&instanceBuffer_, &spriteBuffer_, &screenBuffer_})
        if (*buffer)
            glDeleteBuffers(1, buffer);
    for (GLuint* vao : {&spriteVao_, &screenVao_, &emptyVao_})
        if (*vao)
            glDeleteVertexArrays(1, vao);
    if (atlasTexture_)
        glDeleteTextures(1, &atlasTexture_);
    // Zeroed names keep a second Release, such as the one in the destructor after a failed Init,
    // from deleting anything twice.
    instanceBuffer_ = spriteBuffer_ = screenBuffer_ = spriteVao_ = screenVao_ = emptyVao_ = 0;
    atlasTexture_ = 0;
    ready_ = false;
}

bool GpuRenderer::Resize(int width, int height, std::string& error) {
    // Compared before the targets change, as their Resize overwrites the old size. A new size
    // drops the half-float targets, so PrepareHdr must be allowed to create them again.
    if (width != targets_.Width() || height != targets_.Height())
        hdrTried_ = false;
    return targets_.Resize(width, height, kSamples, error);
}

// Creates the half-float targets when a frame first asks for them. A failure is logged once and
// remembered, so later frames fall back to the plain path without retrying until the size changes
// or Init runs again.
bool GpuRenderer::PrepareHdr() {
    if (targets_.HdrReady())
        return true;
    if (hdrTried_)
        return false;
    hdrTried_ = true;
    std::string error;
    if (!targets_.CreateHdr(error)) {
        Log::Error("Renderer: post-processing is off: " + error);
        return false;
    }
    return true;
}

void GpuRenderer::UploadAtlas(FontAtlas& atlas) {
    if (!atlas.Dirty())
        return;
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    // Rows are one byte per texel without padding, so alignment 1 is right for any atlas width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, GL_RED,
                    GL_UNSIGNED_BYTE, atlas.Pixels().data());
    atlas.MarkUploaded();
}

// The samplers name texture units: 1 for the shadow map and 2 for the ramps, matching what
// DrawViewPasses binds. The mesh shader must be in use already. The values stay in the program, so
// the transparent meshes later in the frame need no second call.
void GpuRenderer::SetSceneUniforms(const DrawList& list) {
    ShaderProgram& shader = meshShader_;
    shader.Set("uViewProjection", list.viewProjection);
    shader.Set("uCameraPosition", list.cameraPosition);
    shader.Set("uLightDirection", list.lightDirection);
    shader.Set("uLightColor", list.lightColor);
    shader.Set("uAmbientSky", list.ambientSky);
    shader.Set("uAmbientGround", list.ambientGround);
    shader.Set("uShadowMode", list.shadowMode);
    shader.Set("uShadowStrength", list.shadowStrength);
    shader.Set("uShadowRadius", list.shadowRadiusTexels);
    shader.Set("uShadowNormalOffset", list.shadowNormalOffset);
    shader.Set("uLightViewProjection", list.lightViewProjection);
    shader.Set("uShadowMap", 1);
    // The size of one texel in texture coordinates: a map 1000 texels wide would give 0.001.
    // CreateShadowMap has succeeded by now, so the divisor is not 0.
    shader.Set("uShadowTexel", glm::vec2(1.0f / static_cast<float>(targets_.ShadowMapSize())));
    shader.Set("uFogMode", list.fogMode);
    shader.Set("uFogColor", list.fogColor);
    shader.Set("uFogParams", list.fogParams);
    shader.Set("uHdrOutput", hdrFrame_ ? 1 : 0);
    shader.Set("uShadowColor", list.shadowColor);
    shader.Set("uRamps", 2);
    shader.Set("uRampSize", glm::vec2(static_cast<float>(RampAtlas::kRampTexels),
                                      static_cast<float>(RampAtlas::kMaxRamps)));
}

void GpuRenderer::SetSkyUniforms(const DrawList& list) {
    ShaderProgram& shader = backgroundShader_;
    shader.Set("uBottomColor", list.backgroundBottom);
    shader.Set("uTopColor", list.backgroundTop);
    shader.Set("uSkyMode", list.skyMode);
    shader.Set("uSkyTop", list.skyTop);
    shader.Set("uSkyHorizon", list.skyHorizon);
    shader.Set("uSkyBottom", list.skyBottom);
    shader.Set("uSkyShape", list.skyShape);
    shader.Set("uSunColor", list.sunColor);
    shader.Set("uSunPosition", list.sunPosition);
    shader.Set("uScreenSize", glm::vec2(static_cast<float>(targets_.Width()),
                                        static_cast<float>(targets_.Height())));
    shader.Set("uHdrOutput", hdrFrame_ ? 1 : 0);
}

DrawCounts GpuRenderer::Draw(const DrawList& list, FontAtlas& atlas) {
    DrawCounts counts;
    if (!ready_)
        return counts;
    UploadAtlas(atlas);
    ramps_.Upload(list.ramps);
    // Shadow casters, opaque and transparent batches all index into this one buffer, so it must be
    // filled before the first pass.
    Stream(instanceBuffer_, list.instances);
    // Short-circuits, so the half-float targets are not created while post-processing stays
    // disabled.
    hdrFrame_ = list.post.enabled && PrepareHdr();
    DrawShadowPass(list, counts);
    DrawBackground(list, counts);
    DrawViewPasses(list, counts);
    if (hdrFrame_) {
        targets_.ResolveHdr();
        post_.Draw(list, targets_, emptyVao_, counts);
    } else {
        targets_.Resolve();
    }
    counts.postProcessed = hdrFrame_;
    // Comes after the resolve, which rewrites the whole resolved picture and would wipe out
    // anything drawn there earlier.
    DrawScreenItems(list, counts);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The passes count mesh draws separately; they join the total once, here, while other draws
    // have already added themselves.
    counts.drawCalls += counts.shadowMeshDraws + counts.viewMeshDraws;
    return counts;
}

void GpuRenderer::DrawShadowPass(const DrawList& list, DrawCounts& counts) {
    // The light's view of the shadow casters.
    glBindFramebuffer(GL_FRAMEBUFFER, targets_.ShadowFramebuffer());
    glViewport(0, 0, targets_.ShadowMapSize(), targets_.ShadowMapSize());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // glClear obeys the depth mask, so writes must be on before the map is cleared.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Cleared even when nothing casts a shadow, so the map holds the far depth and not the casters
    // of an earlier frame.
    glClear(GL_DEPTH_BUFFER_BIT);
    if (list.shadowMode == 0 || list.shadowCasters.empty())
        return;
    // Both sides of a surface cast, so open or thin meshes block light whichever way they face.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, more on steep slopes, so that
    // surfaces do not shadow themselves in speckles.
    glPolygonOffset(1.1f, 2.0f);
    depthShader_.Use();
    depthShader_.Set("uLightViewProjection", list.lightViewProjection);
    for (const MeshBatch& batch : list.shadowCasters) {
        meshes_[static_cast<int>(batch.mesh)].DrawInstanced(instanceBuffer_, batch.first,
                                                            batch.count);
        ++counts.shadowMeshDraws;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GpuRenderer::DrawBackground(const DrawList& list, DrawCounts& counts) {
    glBindFramebuffer(GL_FRAMEBUFFER,
                      hdrFrame_ ? targets_.HdrFramebuffer() : targets_.SceneFramebuffer());
    glViewport(0, 0, targets_.Width(), targets_.Height());
    // Alpha starts at 1, which the blend factors in UseBlending then preserve.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Turning the test off also stops depth writes, so the cleared depth is left untouched for the
    // meshes.
    glDisable(GL_DEPTH_TEST);
    // The last frame's view passes leave culling on, and the background's triangle faces away.
    glDisable(GL_CULL_FACE);
    backgroundShader_.Use();
    SetSkyUniforms(list);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++counts.drawCalls;
}

void GpuRenderer::DrawViewPasses(const DrawList& list, DrawCounts& counts) {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view is left-handed, so outward faces come out clockwise on screen.
    glFrontFace(GL_CW);
    meshShader_.Use();
    SetSceneUniforms(list);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, targets_.ShadowTexture());
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, ramps_.Texture());
    // Back to unit 0, where the sprite and screen shaders look for the glyph atlas; their
    // glBindTexture calls act on the active unit.
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
    // Opaque meshes come first and fill the depth buffer, which then hides the parts of sprites
    // and transparent meshes behind them.
    DrawMeshes(list.opaque, counts);

    // Sprites share one buffer: world text, then blended and additive particles.
    size_t textCount = list.worldText.size();
    size_t blendedCount = list.blendedParticles.size();
    StreamSprites(list);
    DrawSprites(list, 0, textCount, false, counts);
    if (!list.transparent.empty()) {
        // DrawSprites turns culling off when there is text, so it is set again here.
        glEnable(GL_CULL_FACE);
        // Transparent surfaces are still tested against the opaque depth but write none, so they
        // cannot cut holes in whatever is drawn after them.
        glDepthMask(GL_FALSE);
        UseBlending(false);
        meshShader_.Use();
        DrawMeshes(list.transparent, counts);
    }
    DrawSprites(list, textCount, blendedCount, false, counts);
    // Offsets count vertices in the shared buffer: with 12 of text and 6 blended, the blended ones
    // start at 12 and the additive ones at 18.
    DrawSprites(list, textCount + blendedCount, list.additiveParticles.size(), true, counts);
    glDepthMask(GL_TRUE);
}

void GpuRenderer::DrawMeshes(const std::vector<MeshBatch>& batches, DrawCounts& counts) {
    for (const MeshBatch& batch : batches) {
        // Set for each batch because the value stays in the program; a sphere after a cube would
        // otherwise keep the cube's 1.
        meshShader_.Set("uBoxEdges", batch.mesh == PrimitiveMesh::Cube ? 1 : 0);
        const GpuMesh& mesh = meshes_[static_cast<int>(batch.mesh)];
        mesh.DrawInstanced(instanceBuffer_, batch.first, batch.count);
        ++counts.viewMeshDraws;
        // Three indices make a triangle: a mesh of 36 indices drawn 10 times adds 12 * 10 = 120.
        counts.triangles += static_cast<long long>(mesh.IndexCount() / 3) * batch.count;
    }
}

// Joins the three lists in the order that the offsets in DrawViewPasses assume; change both
// together. The member vector keeps its capacity between frames, which avoids a new allocation
// each time.
void GpuRenderer::StreamSprites(const DrawList& list) {
    std::vector<SpriteVertex>& sprites = sprites_;
    sprites.clear();
    size_t total =
        list.worldText.size() + list.blendedParticles.size() + list.additiveParticles.size();
    // With no sprites the buffer keeps its old contents, which is harmless because each
    // DrawSprites call then has a count of 0.
    if (total == 0)
        return;
    sprites.reserve(total);
    sprites.insert(sprites.end(), list.worldText.begin(), list.worldText.end());
    sprites.insert(sprites.end(), list.blendedParticles.begin(), list.blendedParticles.end());
    sprites.insert(sprites.end(), list.additiveParticles.begin(), list.additiveParticles.end());
    Stream(spriteBuffer_, sprites);
}

// Draws `count` vertices from vertex `first` of the buffer filled by StreamSprites. It leaves
// culling and depth writes off, so the caller has to restore them.
void GpuRenderer::DrawSprites(const DrawList& list, size_t first, size_t count, bool additive,
                              DrawCounts& counts) {
    if (count == 0)
        return;
    // Sprites are flat and may face either way, so neither side is dropped.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    UseBlending(additive);
    spriteShader_.Use();
    spriteShader_.Set("uViewProjection", list.viewProjection);
    spriteShader_.Set("uCameraPosition", list.cameraPosition);
    spriteShader_.Set("uAtlas", 0);
    spriteShader_.Set("uFogMode", list.fogMode);
    spriteShader_.Set("uFogColor", list.fogColor);
    spriteShader_.Set("uFogParams", list.fogParams);
    spriteShader_.Set("uHdrOutput", hdrFrame_ ? 1 : 0);
    spriteShader_.Set("uGlowing", additive ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glBindVertexArray(spriteVao_);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
    ++counts.drawCalls;
}

void GpuRenderer::DrawScreenItems(const DrawList& list, DrawCounts& counts) {
    // Screen items over the resolved picture: their own edges are smoothed in the shader.
    if (list.screen.empty())
        return;
    // Drawn at one sample per pixel, straight into the picture that is presented and read back.
    glBindFramebuffer(GL_FRAMEBUFFER, targets_.ResolvedFramebuffer());
    glViewport(0, 0, targets_.Width(), targets_.Height());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Plain blending without a depth test: list order decides what covers what, and later items
    // land on top.
    UseBlending(false);
    Stream(screenBuffer_, list.screen);
    screenShader_.Use();
    screenShader_.Set("uScreenSize", glm::vec2(static_cast<float>(targets_.Width()),
                                               static_cast<float>(targets_.Height())));
    screenShader_.Set("uAtlas", 0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glBindVertexArray(screenVao_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(list.screen.size()));
    ++counts.drawCalls;
}

}  // namespace engine
