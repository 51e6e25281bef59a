/*
 * Builds the vertices and indices of the built-in meshes from three blocks: flat quads, profiles
 * turned around the y axis, and flat discs. Primitive() picks the builder for a kind, then
 * measures the finished vertices for the bounds. Each block appends to the mesh it is given and
 * offsets its indices by the vertex count it finds there, so several blocks can share one mesh.
 * PrimitiveRadius() returns constants worked out from the same sizes, so a change to a builder's
 * dimensions must be made there too.
 */
#include "engine/render/MeshData.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

// Fine enough that silhouettes stay round at phone resolutions, coarse enough for hundreds.
constexpr int kRoundSegments = 32;
// Keep this even: the capsule gives each hemisphere half of it by integer division, so an odd
// count would lose a ring.
constexpr int kSphereRings = 16;

// `right` and `up` are half extents: a face of side 1 passes vectors of length 0.5.
void AddQuad(MeshData& mesh, glm::vec3 center, glm::vec3 right, glm::vec3 up, glm::vec3 normal) {
    auto base = static_cast<uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({center - right - up, normal, {0, 0}});
    mesh.vertices.push_back({center + right - up, normal, {1, 0}});
    mesh.vertices.push_back({center + right + up, normal, {1, 1}});
    mesh.vertices.push_back({center - right + up, normal, {0, 1}});
    // Wind so that (b - a) x (c - a) points along the normal whatever the caller's axes.
    glm::vec3 winding = glm::cross(2.0f * right, 2.0f * right + 2.0f * up);
    // For the quad primitive the cross product is (0, 0, 1) and the normal -z, so the dot product
    // is -1 and the second order is used.
    if (glm::dot(winding, normal) >= 0.0f) {
        mesh.indices.insert(mesh.indices.end(),
                            {base, base + 1, base + 2, base, base + 2, base + 3});
    } else {
        mesh.indices.insert(mesh.indices.end(),
                            {base, base + 2, base + 1, base, base + 3, base + 2});
    }
}

// Faces share no corners, since each needs its own flat normal: 24 vertices and 36 indices.
MeshData BuildCube() {
    MeshData mesh;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {1.0f, -1.0f}) {
            glm::vec3 normal = axes[axis] * side;
            // The next two axes in cyclic order span the face: for y they are z and x. On the
            // negative side right x up points inward, and AddQuad turns the winding over.
            glm::vec3 right = axes[(axis + 1) % 3] * 0.5f;
            glm::vec3 up = axes[(axis + 2) % 3] * 0.5f;
            AddQuad(mesh, normal * 0.5f, right, up, normal);
        }
    }
    return mesh;
}

// A lathe around y: `profile` holds (radius, height) pairs from the bottom up, `normals` the
// matching (radial, vertical) normal components.
void AddLathe(MeshData& mesh, const std::vector<glm::vec2>& profile,
              const std::vector<glm::vec2>& normals, float vStart, float vEnd) {
    auto base = static_cast<uint32_t>(mesh.vertices.size());
    // One column more than segments: the last repeats the first one's position with u = 1 instead
    // of 0, so the texture does not run backwards across the last segment.
    const int columns = kRoundSegments + 1;
    for (size_t row = 0; row < profile.size(); ++row) {
        // v follows the row number, not the height. A single row would divide by zero, so it takes
        // vStart.
        float v = profile.size() > 1 ? vStart + (vEnd - vStart) * static_cast<float>(row) /
                                                    static_cast<float>(profile.size() - 1)
                                     : vStart;
        for (int column = 0; column < columns; ++column) {
            float u = static_cast<float>(column) / kRoundSegments;
            float angle = u * glm::two_pi<float>();
            glm::vec3 radial(std::cos(angle), 0.0f, std::sin(angle));
            glm::vec3 position = radial * profile[row].x + glm::vec3(0, profile[row].y, 0);
            glm::vec3 normal =
                glm::normalize(radial * normals[row].x + glm::vec3(0, normals[row].y, 0));
            mesh.vertices.push_back({position, normal, {u, v}});
        }
    }
    for (size_t row = 0; row + 1 < profile.size(); ++row) {
        for (int column = 0; column < kRoundSegments; ++column) {
            // Rows are 33 vertices apart: with base 0, row 1 and column 2 give a = 35, b = 36, c =
            // 68, d = 69.
            uint32_t a = base + static_cast<uint32_t>(row * columns + column);
            uint32_t b = a + 1;
            uint32_t c = a + columns;
            uint32_t d = c + 1;
            // Outward winding for a lathe whose angle runs from +x towards +z.
            mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d});
        }
    }
}

// Rings of a sphere cap: `fromAngle`..`toAngle` are polar angles from the top (0) to the bottom
// (pi); `yOffset` moves the cap along y.
void AddSphereBand(std::vector<glm::vec2>& profile, std::vector<glm::vec2>& normals, float radius,
                   float yOffset, float fromAngle, float toAngle, int rings) {
    // Adds rings + 1 points, both ends included; `rings` must be above zero because it divides.
    // For the whole sphere, ring 8 of 16 has polar angle pi/2 and gives the point (0.5, 0).
    for (int ring = 0; ring <= rings; ++ring) {
        // Bottom-up order, so walk the polar angle backwards.
        float polar = toAngle + (fromAngle - toAngle) * static_cast<float>(ring) / rings;
        float r = std::sin(polar);
        float y = std::cos(polar);
        profile.push_back({radius * r, yOffset + radius * y});
        // On a unit sphere a point is its own normal, so radius and offset stay out of it.
        normals.push_back({r, y});
    }
}

// The pole rows shrink to a point, so one of the two triangles in each cell beside them has no
// area.
MeshData BuildSphere() {
    MeshData mesh;
    std::vector<glm::vec2> profile, normals;
    AddSphereBand(profile, normals, 0.5f, 0.0f, 0.0f, glm::pi<float>(), kSphereRings);
    AddLathe(mesh, profile, normals, 0.0f, 1.0f);
    return mesh;
}

MeshData BuildCapsule() {
    MeshData mesh;
    std::vector<glm::vec2> profile, normals;
    // Bottom hemisphere, then the top one: the straight middle is the band between them.
    AddSphereBand(profile, normals, 0.5f, -0.5f, glm::half_pi<float>(), glm::pi<float>(),
                  kSphereRings / 2);
    // AddLathe joins the last ring of the lower band (y = -0.5) to the first of this one (y =
    // 0.5). With 18 rows in all, that straight half of the height takes only 1/17 of v.
    AddSphereBand(profile, normals, 0.5f, 0.5f, 0.0f, glm::half_pi<float>(), kSphereRings / 2);
    AddLathe(mesh, profile, normals, 0.0f, 1.0f);
    return mesh;
}

// A fan with its own rim vertices: sharing the lathe's would give the cap radial normals and lose
// the sharp edge.
void AddDisc(MeshData& mesh, float y, float radius, bool up) {
    auto center = static_cast<uint32_t>(mesh.vertices.size());
    glm::vec3 normal(0, up ? 1.0f : -1.0f, 0);
    mesh.vertices.push_back({{0, y, 0}, normal, {0.5f, 0.5f}});
    // The rim repeats its first point at the end, so the last triangle needs no wrap-around.
    for (int column = 0; column <= kRoundSegments; ++column) {
        float angle = static_cast<float>(column) / kRoundSegments * glm::two_pi<float>();
        glm::vec3 radial(std::cos(angle), 0.0f, std::sin(angle));
        mesh.vertices.push_back({radial * radius + glm::vec3(0, y, 0),
                                 normal,
                                 {0.5f + radial.x * 0.5f, 0.5f + radial.z * 0.5f}});
    }
    for (int column = 0; column < kRoundSegments; ++column) {
        uint32_t a = center + 1 + static_cast<uint32_t>(column);
        uint32_t b = a + 1;
        // Seen from above the angle runs clockwise, so the top disc takes (centre, b, a).
        if (up) {
            mesh.indices.insert(mesh.indices.end(), {center, b, a});
        } else {
            mesh.indices.insert(mesh.indices.end(), {center, a, b});
        }
    }
}

MeshData BuildCylinder() {
    MeshData mesh;
    AddLathe(mesh, {{0.5f, -1.0f}, {0.5f, 1.0f}}, {{1.0f, 0.0f}, {1.0f, 0.0f}}, 0.0f, 1.0f);
    AddDisc(mesh, 1.0f, 0.5f, true);
    AddDisc(mesh, -1.0f, 0.5f, false);
    return mesh;
}

MeshData BuildQuad() {
    MeshData mesh;
    AddQuad(mesh, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
    return mesh;
}

}  // namespace

MeshData MeshData::Primitive(PrimitiveMesh kind) {
    MeshData mesh;
    switch (kind) {
        case PrimitiveMesh::Cube:
            mesh = BuildCube();
            break;
        case PrimitiveMesh::Sphere:
            mesh = BuildSphere();
            break;
        case PrimitiveMesh::Capsule:
            mesh = BuildCapsule();
            break;
        case PrimitiveMesh::Cylinder:
            mesh = BuildCylinder();
            break;
        case PrimitiveMesh::Quad:
            mesh = BuildQuad();
            break;
    }
    if (!mesh.vertices.empty()) {
        // Start from a real vertex: the zero defaults would pull the origin into the box of a mesh
        // that does not reach it.
        mesh.boundsMin = mesh.boundsMax = mesh.vertices.front().position;
        for (const MeshVertex& vertex : mesh.vertices) {
            mesh.boundsMin = glm::min(mesh.boundsMin, vertex.position);
            mesh.boundsMax = glm::max(mesh.boundsMax, vertex.position);
        }
    }
    return mesh;
}

// Distance from the origin to the farthest vertex: sqrt(3 x 0.25) for the cube, 0.5 + 0.5 for the
// capsule, sqrt(0.25 + 1) for the cylinder, sqrt(2 x 0.25) for the quad.
float MeshData::PrimitiveRadius(PrimitiveMesh kind) {
    switch (kind) {
        case PrimitiveMesh::Cube:
            return 0.8660254f;
        case PrimitiveMesh::Sphere:
            return 0.5f;
        case PrimitiveMesh::Capsule:
            return 1.0f;
        case PrimitiveMesh::Cylinder:
            return 1.118034f;
        case PrimitiveMesh::Quad:
            return 0.7071068f;
    }
    return 1.0f;
}

// Measured from the origin, not from the centre of the bounds; a mesh without vertices gives 0.
float MeshData::BoundingRadius() const {
    float radius = 0.0f;
    for (const MeshVertex& vertex : vertices)
        radius = std::max(radius, glm::length(vertex.position));
    return radius;
}

}  // namespace engine
