#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/assets/DataAsset.h"
#include "engine/render/SceneLighting.h"

namespace engine {
class ComponentRegistry;
class Material;
class PostProcessProfile;
}  // namespace engine

namespace game {

class LightingSettings;

// One look of the levels, a lighting preset ({"type": "SceneLightingData", ...} under
// assets/data/look/): the glow of the level's fixtures, the picture's finish, the light, the sky,
// the colour of shadows, the fog, and the materials of the level's cubes and boxes. Every asset
// it names may be missing: that part is reported once when the preset is read and the levels
// keep their own for it. Colours sRGB; fog distances world units from the camera. Loaded once and
// shared; see LevelLook for how a level takes it on.
class SceneLightingData : public engine::DataAsset {
public:
    // The glow of the level's fixtures (the gate): the colour times 2 to the power of the
    // intensity, as the control buttons scale theirs.
    glm::vec4 emissionColor{0.35f, 0.25f, 0.05f, 0.0f};
    float emissionIntensity = 0.0f;
    std::shared_ptr<engine::PostProcessProfile> volumeProfile;
    std::shared_ptr<LightingSettings> lightingSettings;
    // A SkyMaterial, or any material whose colour fills the sky.
    std::shared_ptr<engine::Material> skyboxMaterial;
    glm::vec4 realtimeShadowColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool fogEnabled = false;
    glm::vec4 fogColor{0.55f, 0.72f, 0.86f, 1.0f};
    // Linear (1), exponential (2) or exponential squared (3); files name them.
    engine::SceneLighting::FogMode fogMode = engine::SceneLighting::FogMode::ExponentialSquared;
    // Per world unit, for the exponential modes.
    float fogDensity = 0.01f;
    // Where linear fog starts and where it is complete.
    float fogStart = 0.0f;
    float fogEnd = 300.0f;
    std::shared_ptr<engine::Material> cubeMaterial;
    std::shared_ptr<engine::Material> boxMaterial;

    // Registers the "SceneLightingData" asset type and its fields.
    static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
