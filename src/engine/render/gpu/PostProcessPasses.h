#pragma once

#include <string>

#include "engine/render/gpu/ShaderProgram.h"

namespace engine {

class FrameTargets;
struct DrawCounts;
struct DrawList;

// The passes that finish a post-processed frame: the glow of emissive surfaces halved down the
// bloom chain and spread back up, then the composite of light and glow with exposure, tone
// mapping, grade and vignette into the resolved picture that screen items are drawn over.
// Internal to the renderer; its GL context must be current. Not copyable.
class PostProcessPasses {
public:
    PostProcessPasses() = default;
    PostProcessPasses(const PostProcessPasses&) = delete;
    PostProcessPasses& operator=(const PostProcessPasses&) = delete;

    bool Init(bool gles, std::string& error);
    void Release();
    // Reads the resolved light and glow of `targets` (ResolveHdr done), writes the resolved
    // picture. Leaves depth test, culling and blending off.
    void Draw(const DrawList& list, FrameTargets& targets, unsigned emptyVao, DrawCounts& counts);

private:
    void DrawBloom(const DrawList& list, FrameTargets& targets, DrawCounts& counts);

    ShaderProgram down_;
    ShaderProgram up_;
    ShaderProgram composite_;
};

}  // namespace engine
