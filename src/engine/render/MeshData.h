#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/PrimitiveMesh.h"

namespace engine {

// One corner of a mesh triangle: position and outward normal in the mesh's own space, and a
// texture coordinate (0..1 over each face or around the shape).
struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// Triangle geometry on the CPU, as built for the primitive meshes and uploaded once per GL
// context. Triangles wind so that the cross product of (b - a) and (c - a) points outward.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    // The mesh's axis-aligned bounds in its own space.
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};

    // The geometry of a built-in mesh (sizes in PrimitiveMesh.h).
    static MeshData Primitive(PrimitiveMesh kind);
    // The radius of the sphere about the origin that holds every vertex.
    float BoundingRadius() const;
    // The same for a built-in mesh, without building it.
    static float PrimitiveRadius(PrimitiveMesh kind);
};

}  // namespace engine
