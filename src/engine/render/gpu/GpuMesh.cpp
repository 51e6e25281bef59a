/*
 * Copies a mesh into GL buffers and draws ranges of a separate instance buffer with it. Upload
 * records the vertex layout and index buffer in a vertex array object and switches on attributes 3
 * to 9 without giving them a source. DrawInstanced supplies that source on each call, so one mesh
 * can serve many ranges.
 */
#include "engine/render/gpu/GpuMesh.h"

#include <cstdint>

#include "engine/render/gpu/InstanceData.h"

namespace engine {
namespace {

// While a buffer is bound, GL takes the pointer argument of an attribute call as a byte offset
// into it, hence the cast.
const void* ByteOffset(size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes));
}

}  // namespace

GpuMesh::~GpuMesh() {
    Release();
}

// May be called again to replace the mesh, as the previous buffers are released first.
void GpuMesh::Upload(const MeshData& mesh) {
    Release();
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &indexBuffer_);
    // The vertex array object stores this binding, so vao_ must already be bound. DrawInstanced
    // then gets the indices just by binding vao_.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    indexCount_ = static_cast<int>(mesh.indices.size());

    constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          ByteOffset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          ByteOffset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, ByteOffset(offsetof(MeshVertex, uv)));
    // A divisor of 1 advances these attributes once per instance instead of once per vertex.
    // Locations 3 to 6 take the model matrix columns, 7 to 9 color, emission and params.
    for (GLuint attribute = 3; attribute <= 9; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribDivisor(attribute, 1);
    }
    glBindVertexArray(0);
}

void GpuMesh::Release() {
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
    if (vertexBuffer_)
        glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_)
        glDeleteBuffers(1, &indexBuffer_);
    vao_ = vertexBuffer_ = indexBuffer_ = 0;
    indexCount_ = 0;
}

void GpuMesh::DrawInstanced(GLuint instanceBuffer, size_t first, size_t count) const {
    if (!vao_ || count == 0)
        return;
    glBindVertexArray(vao_);
    // Each attribute pointer captures the buffer bound at that moment, so this must come before
    // the calls below.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // GL 3.3 and GLES 3.0 have no base instance, so the instance attributes point at the range.
    constexpr auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    // With 112-byte records, first = 5 gives a base of 560. Matrix column 2 then starts at 560 +
    // 32 = 592 and color at 560 + 64 = 624.
    size_t base = first * sizeof(InstanceData);
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(
            3 + column, 4, GL_FLOAT, GL_FALSE, stride,
            ByteOffset(base + offsetof(InstanceData, model) + column * sizeof(glm::vec4)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                          ByteOffset(base + offsetof(InstanceData, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                          ByteOffset(base + offsetof(InstanceData, emission)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                          ByteOffset(base + offsetof(InstanceData, params)));
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
}

}  // namespace engine
