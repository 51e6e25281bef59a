#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/PrimitiveMesh.h"
#include "engine/render/gpu/InstanceData.h"

namespace engine {

class ColorRamp;

// How the frame is finished after it is drawn (see PostProcessProfile); colours linear unless
// said. Off: the scene is drawn straight for the screen.
struct PostSettings {
    bool enabled = false;
    // 0 none (clamped), 1 neutral, 2 filmic.
    int toneMapper = 0;
    // Exposure times the colour filter.
    glm::vec3 exposure{1.0f};
    bool bloom = false;
    float bloomIntensity = 0.0f;
    // 0..1: how much of each smaller level is spread back into the larger one.
    float bloomSpread = 0.5f;
    // Glow brightness below which nothing blooms.
    float bloomThreshold = 0.0f;
    bool grade = false;
    float contrast = 1.0f;
    float saturation = 1.0f;
    // Display colours.
    glm::vec3 shadowTint{0.0f};
    bool vignette = false;
    float vignetteIntensity = 0.0f;
    float vignetteSmoothness = 0.5f;
    glm::vec3 vignetteColor{0.0f};
};

// A run of instances of one mesh in DrawList::instances.
struct MeshBatch {
    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    uint32_t first = 0;
    uint32_t count = 0;
};

// A corner of a world-space sprite (glyph or particle). Colours linear.
struct SpriteVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
    // Kind (0 glyph, 1 round sprite, 2 solid), extra edge softness, unused, unused.
    glm::vec4 extra;
};

// A corner of a screen-space item, pixels from the bottom left. Colours as displayed (sRGB).
struct ScreenVertex {
    glm::vec2 position;
    // Glyphs: atlas uv; panels: pixels from the panel's centre.
    glm::vec2 uv;
    glm::vec4 color;
    // Glyphs: extra softness; panels: half width, half height, corner radius, blur (pixels).
    glm::vec4 shape;
    // 0 glyph, 1 panel, 2 blurred panel (shadow).
    float kind;
};

// Everything one frame draws, worked out on the CPU from the scene and handed to the GPU side
// in one piece. Internal to the renderer (and the shape its benchmark reproduces by hand).
struct DrawList {
    // Camera.
    glm::mat4 viewProjection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    // Background, display colours: the camera's gradient, or a sky (skyMode 1).
    glm::vec3 backgroundBottom{0.0f};
    glm::vec3 backgroundTop{0.0f};
    int skyMode = 0;
    glm::vec3 skyTop{0.0f};
    glm::vec3 skyHorizon{0.0f};
    glm::vec3 skyBottom{0.0f};
    // Horizon height, horizon width, sun size, stars.
    glm::vec4 skyShape{0.0f};
    // Display colour and strength.
    glm::vec4 sunColor{0.0f};
    glm::vec2 sunPosition{0.0f};
    // Light (linear colour times intensity) and its shadow.
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};
    glm::vec3 lightColor{0.0f};
    int shadowMode = 0;
    float shadowStrength = 0.0f;
    float shadowRadiusTexels = 1.0f;
    float shadowNormalOffset = 0.0f;
    glm::mat4 lightViewProjection{1.0f};
    // Ambient light and fog, linear.
    glm::vec3 ambientSky{0.0f};
    glm::vec3 ambientGround{0.0f};
    int fogMode = 0;
    glm::vec3 fogColor{0.0f};
    glm::vec3 fogParams{0.0f};
    // What fills the light that shadows take away, linear.
    glm::vec3 shadowColor{0.0f};
    PostSettings post;
    // The colour ramps the instances shade with, one row each (an instance's emission.w holds
    // (row + 1) * 4 + its flags, 0 for none). Held for the frame.
    std::vector<std::shared_ptr<const ColorRamp>> ramps;

    // Instances of every pass, referred to by the batches.
    std::vector<InstanceData> instances;
    std::vector<MeshBatch> opaque;
    // Far to near.
    std::vector<MeshBatch> transparent;
    std::vector<MeshBatch> shadowCasters;

    // Six vertices per quad (two triangles).
    std::vector<SpriteVertex> worldText;
    std::vector<SpriteVertex> blendedParticles;
    std::vector<SpriteVertex> additiveParticles;
    std::vector<ScreenVertex> screen;

    void Clear() {
        ramps.clear();
        instances.clear();
        opaque.clear();
        transparent.clear();
        shadowCasters.clear();
        worldText.clear();
        blendedParticles.clear();
        additiveParticles.clear();
        screen.clear();
    }
};

}  // namespace engine
