#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Component.h"

namespace engine {
class ComponentRegistry;
class Material;
}  // namespace engine

namespace game {

class SceneLightingData;

// Gives a level the look of its lighting preset when it starts: the level's place in the
// catalogue picks the preset (SceneLightingDataContainer's rule), and the preset sets the scene's
// fog, sky, shadow colour, ambient light and finish (the first SceneLighting of the scene, made
// on this object when there is none), the sun (the first DirectionalLight: colour, strength,
// direction, shadows), the glow of the level's fixtures (renderers drawing `fixtureMaterial`)
// and the materials of the level's cubes and boxes (renderers drawing `levelCubeMaterial` and
// `levelBoxMaterial`). What the preset lacks, or a preset that cannot be had, leaves the level's
// own look, with one error. Levels carry it through templates/look; its start runs after the
// level manager's, whose level number it reads. Main thread only.
class LevelLook : public engine::Component {
public:
    // After LevelManager::kExecutionOrder, before the rest of the level.
    static constexpr int kExecutionOrder = -90;

    // The preset list (a SceneLightingDataContainer asset path).
    std::string presets = "data/look/presets";
    // A preset to show whatever the level's place (0-based), or -1 to go by the catalogue.
    int32_t presetIndex = -1;
    // What the level's own cubes, boxes and glowing fixtures are drawn with.
    std::shared_ptr<engine::Material> levelCubeMaterial;
    std::shared_ptr<engine::Material> levelBoxMaterial;
    std::shared_ptr<engine::Material> fixtureMaterial;

    // The preset applied (its position in the list), or -1 when the level keeps its own look.
    int32_t AppliedPreset() const { return appliedPreset_; }

    void Start() override;
    void DumpState(nlohmann::json& state) const override;

    // Registers "LevelLook" and the look's data asset types.
    static void Register(engine::ComponentRegistry& registry);

private:
    // The level's 0-based place in the catalogue; -1 when it is not listed.
    int32_t CataloguePosition() const;
    void Apply(const SceneLightingData& data);
    void ApplyLighting(const SceneLightingData& data);
    void ApplyMaterials(const SceneLightingData& data);
    void ReportKeepingOwnLook(const std::string& problem) const;

    int32_t appliedPreset_ = -1;
};

}  // namespace game
