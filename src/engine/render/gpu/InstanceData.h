#pragma once

#include <glm/glm.hpp>

namespace engine {

// What the mesh shaders read per drawn renderer, packed into one instance buffer per frame.
// Colours are linear (converted from the authored sRGB when the frame is built).
struct InstanceData {
    glm::mat4 model;
    glm::vec4 color;
    // Emission in linear light; zero while the material's "_EMISSION" keyword is off.
    glm::vec4 emission;
    // Smoothness, receives shadows (0/1), unlit (0/1), cube edge width (world units).
    glm::vec4 params;
};

static_assert(sizeof(InstanceData) == 112, "the shaders' instance attributes expect this layout");

}  // namespace engine
