#pragma once

#include <glm/glm.hpp>

namespace engine {

// An axis-aligned box in world space (world units): a centre and half extents along x, y, z.
// What colliders report as their world bounds; a plain value, free to copy.
struct Bounds {
    glm::vec3 center{0.0f};
    // Half the size along each axis; never negative.
    glm::vec3 extents{0.0f};

    // Builds bounds from their smallest and largest corners.
    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }

    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    // The full size along each axis.
    glm::vec3 Size() const { return extents * 2.0f; }
    // Whether the point lies inside or on a face.
    bool Contains(const glm::vec3& point) const {
        glm::vec3 min = Min(), max = Max();
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y &&
               point.z >= min.z && point.z <= max.z;
    }
    // Whether the two boxes share any point (touching faces count).
    bool Intersects(const Bounds& other) const {
        glm::vec3 gap = glm::abs(center - other.center) - (extents + other.extents);
        return gap.x <= 0.0f && gap.y <= 0.0f && gap.z <= 0.0f;
    }
};

}  // namespace engine
