#pragma once

#include <glm/glm.hpp>

#include "engine/assets/DataAsset.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

// The light of a look: the ambient light from above and below and the sun (or lamp) that casts
// the shadows, as a data asset ({"type": "LightingSettings", ...} under assets/data/look/) that a
// SceneLightingData names. Colours are sRGB, angles Euler degrees as in scene files (the light
// shines along the rotated forward axis). Loaded once and shared.
class LightingSettings : public engine::DataAsset {
public:
    glm::vec4 ambientSkyColor{0.62f, 0.70f, 0.82f, 1.0f};
    glm::vec4 ambientGroundColor{0.40f, 0.37f, 0.36f, 1.0f};
    float ambientIntensity = 1.0f;
    glm::vec4 lightColor{1.0f, 0.96f, 0.9f, 1.0f};
    float lightIntensity = 1.0f;
    glm::vec3 lightRotation{45.0f, -62.0f, 0.0f};
    // How dark shadows are (0 none, 1 only ambient light) and how soft their edges, world units.
    float shadowStrength = 0.8f;
    float shadowSoftness = 0.06f;

    // Registers the "LightingSettings" asset type and its fields.
    static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
