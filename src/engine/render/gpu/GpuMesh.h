#pragma once

#include <cstddef>

#include <epoxy/gl.h>

#include "engine/render/MeshData.h"

namespace engine {

// One mesh's vertex and index buffers in the current GL context, drawn instanced with per-
// instance InstanceData from a separate buffer. Internal to the renderer and its benchmark; the
// context it was made in must be current. Not copyable.
class GpuMesh {
public:
    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void Upload(const MeshData& mesh);
    void Release();
    bool Valid() const { return vao_ != 0; }
    int IndexCount() const { return indexCount_; }

    // Draws `count` copies whose InstanceData records start at record `first` of
    // `instanceBuffer`.
    void DrawInstanced(GLuint instanceBuffer, size_t first, size_t count) const;

private:
    GLuint vao_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    int indexCount_ = 0;
};

}  // namespace engine
