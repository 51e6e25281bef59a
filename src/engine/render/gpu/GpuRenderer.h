#pragma once

#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/Image.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/gpu/DrawList.h"
#include "engine/render/gpu/FrameTargets.h"
#include "engine/render/gpu/GpuMesh.h"
#include "engine/render/gpu/PostProcessPasses.h"
#include "engine/render/gpu/RampAtlas.h"
#include "engine/render/gpu/ShaderProgram.h"

namespace engine {

class FontAtlas;

// Counts of one drawn frame.
struct DrawCounts {
    // Every GL draw call of the frame, all passes.
    int drawCalls = 0;
    // Of those, the instanced mesh draws of the shadow pass and of the view.
    int shadowMeshDraws = 0;
    int viewMeshDraws = 0;
    // Triangles sent in the view's mesh passes.
    long long triangles = 0;
    // Whether the frame was drawn in high dynamic range and finished by post-processing.
    bool postProcessed = false;
};

// The GL side of the renderer: shaders, meshes, buffers and frame targets of one context, and
// the passes that draw a DrawList (shadow map, background, opaque meshes, world text, blended
// meshes, particles, resolve, post-processing when the list asks for it and the driver can draw
// into half floats, screen items). Internal to the renderer; the context must be current for
// every call. Not copyable.
class GpuRenderer {
public:
    // Shadow map side, texels, and scene samples per pixel.
    static constexpr int kShadowMapSize = 2048;
    static constexpr int kSamples = 4;
    // Colour ramps one frame can shade with.
    static constexpr int kMaxRamps = RampAtlas::kMaxRamps;

    GpuRenderer() = default;
    ~GpuRenderer();
    GpuRenderer(const GpuRenderer&) = delete;
    GpuRenderer& operator=(const GpuRenderer&) = delete;

    // Builds everything for a context of that kind; false with `error` on failure.
    bool Init(bool gles, std::string& error);
    void Release();
    bool Ready() const { return ready_; }
    // Sizes the frame targets, pixels.
    bool Resize(int width, int height, std::string& error);

    // Draws one frame into the frame targets.
    DrawCounts Draw(const DrawList& list, FontAtlas& atlas);
    // Shows the last frame in the window's default framebuffer.
    void Present(int windowWidth, int windowHeight) const {
        targets_.Present(windowWidth, windowHeight);
    }
    // The last frame's picture.
    Image Read() const { return targets_.ReadResolved(); }

private:
    void UploadAtlas(FontAtlas& atlas);
    bool BuildPrograms(std::string& error);
    void MakeVertexArrays();
    // Whether the post-processing targets are there, made on first need; a driver that cannot
    // make them is reported once (again after a resize) and the frame is drawn without.
    bool PrepareHdr();
    void SetSceneUniforms(const DrawList& list);
    void SetSkyUniforms(const DrawList& list);
    // The passes of Draw, in their order.
    void DrawShadowPass(const DrawList& list, DrawCounts& counts);
    void DrawBackground(const DrawList& list, DrawCounts& counts);
    // Opaque meshes, world text, blended meshes, then blended and additive particles.
    void DrawViewPasses(const DrawList& list, DrawCounts& counts);
    void DrawMeshes(const std::vector<MeshBatch>& batches, DrawCounts& counts);
    void StreamSprites(const DrawList& list);
    // `count` sprites of the streamed run from `first`.
    void DrawSprites(const DrawList& list, size_t first, size_t count, bool additive,
                     DrawCounts& counts);
    void DrawScreenItems(const DrawList& list, DrawCounts& counts);

    bool ready_ = false;
    bool gles_ = false;
    ShaderProgram meshShader_;
    ShaderProgram depthShader_;
    ShaderProgram backgroundShader_;
    ShaderProgram spriteShader_;
    ShaderProgram screenShader_;
    GpuMesh meshes_[kPrimitiveMeshCount];
    FrameTargets targets_;
    PostProcessPasses post_;
    RampAtlas ramps_;
    // Whether this frame draws in high dynamic range for post-processing.
    bool hdrFrame_ = false;
    bool hdrTried_ = false;
    GLuint instanceBuffer_ = 0;
    GLuint spriteBuffer_ = 0;
    GLuint spriteVao_ = 0;
    GLuint screenBuffer_ = 0;
    GLuint screenVao_ = 0;
    GLuint emptyVao_ = 0;
    GLuint atlasTexture_ = 0;
    // The frame's sprites in one run, kept to reuse its storage.
    std::vector<SpriteVertex> sprites_;
};

}  // namespace engine
