/*
 * Chooses a lighting preset as the level starts and writes it onto the scene. Start loads the
 * preset list, works out an index into it, fetches that preset and passes it to Apply, which sets
 * the lighting and then swaps the materials. Every failure on the way logs an error and returns
 * before Apply, so the scene is untouched and appliedPreset_ stays -1. The preset is applied once,
 * in Start, and the earlier values are not kept.
 */
#include "game/look/LevelLook.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneLighting.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ScenesData.h"
#include "game/look/LightingSettings.h"
#include "game/look/RampAsset.h"
#include "game/look/SceneLightingData.h"
#include "game/look/SceneLightingDataContainer.h"

namespace game {

// Only logs; the caller has to return by itself to leave the level as it is.
void LevelLook::ReportKeepingOwnLook(const std::string& problem) const {
    engine::Log::Error(TypeName() + " on \"" + GetObject().Path() + "\": " + problem +
                       "; the level keeps its own look");
}

// Finds the first entry equal to the level's number: with the list 3, 7, 9, level 7 is at position
// 1. A missing level manager or missing scenes data gives -1, as an unlisted level does.
int32_t LevelLook::CataloguePosition() const {
    const LevelManager* level = GetObject().GetWorld().FindFirst<LevelManager>();
    if (!level || !level->scenesData)
        return -1;
    const std::vector<int32_t>& numbers = level->scenesData->LevelNumbers;
    auto found = std::find(numbers.begin(), numbers.end(), level->LevelNumber());
    return found == numbers.end() ? -1 : static_cast<int32_t>(found - numbers.begin());
}

void LevelLook::Start() {
    appliedPreset_ = -1;
    std::string error;
    std::shared_ptr<engine::DataAsset> asset =
        engine::Engine::Get().Assets().LoadData(presets, &error);
    // Casting a null pointer gives null, so the one test below catches both a failed load and an
    // asset of another type; `asset` then tells which of the two to report.
    auto container = std::dynamic_pointer_cast<SceneLightingDataContainer>(asset);
    if (!container) {
        ReportKeepingOwnLook(asset ? "\"" + presets + "\" is not a SceneLightingDataContainer"
                                   : error);
        return;
    }
    if (container->Count() == 0) {
        ReportKeepingOwnLook("the preset list \"" + presets + "\" is empty");
        return;
    }
    // The container is asked by level index, so a chosen preset is first scaled to one: if a
    // preset covered 5 levels, preset 2 would become index 10. For a level outside the catalogue
    // the index is -1, passed on as it is.
    const int32_t index = presetIndex >= 0
                              ? presetIndex * SceneLightingDataContainer::kLevelsPerPreset
                              : CataloguePosition();
    const int32_t position = container->PresetPositionForIndex(index);
    std::shared_ptr<SceneLightingData> data = container->GetLightingDataForIndex(index);
    if (!data) {
        ReportKeepingOwnLook("preset " + std::to_string(position) + " of \"" + presets +
                             "\" could not be loaded");
        return;
    }
    Apply(*data);
    // Set only once the preset is on the scene, so AppliedPreset and DumpState do not name one
    // that failed to load.
    appliedPreset_ = position;
    engine::Log::Info("Level look: preset " + std::to_string(position) + " (" + data->AssetPath() +
                      ") for catalogue position " + std::to_string(index));
}

void LevelLook::Apply(const SceneLightingData& data) {
    ApplyLighting(data);
    ApplyMaterials(data);
}

void LevelLook::ApplyLighting(const SceneLightingData& data) {
    engine::World& world = GetObject().GetWorld();
    engine::SceneLighting* lighting = world.FindFirst<engine::SceneLighting>();
    if (!lighting)
        lighting = &GetObject().AddComponent<engine::SceneLighting>();
    lighting->fogEnabled = data.fogEnabled;
    lighting->fogColor = data.fogColor;
    lighting->fogMode = data.fogMode;
    lighting->fogDensity = data.fogDensity;
    lighting->fogStart = data.fogStart;
    lighting->fogEnd = data.fogEnd;
    lighting->shadowColor = data.realtimeShadowColor;
    // Fog and shadow colour are overwritten whatever the preset holds, but sky and finish only
    // when it has them, since null here would wipe out the level's own.
    if (data.skyboxMaterial)
        lighting->skybox = data.skyboxMaterial;
    if (data.volumeProfile)
        lighting->postProcessing = data.volumeProfile;

    // Without lighting settings the ambient light and the sun stay the level's own, while the fog
    // and sky set above remain in place.
    const LightingSettings* settings = data.lightingSettings.get();
    if (!settings)
        return;
    lighting->ambientSkyColor = settings->ambientSkyColor;
    lighting->ambientGroundColor = settings->ambientGroundColor;
    lighting->ambientIntensity = settings->ambientIntensity;
    if (engine::DirectionalLight* light = world.FindFirst<engine::DirectionalLight>()) {
        light->color = settings->lightColor;
        light->intensity = settings->lightIntensity;
        light->shadowStrength = settings->shadowStrength;
        light->shadowSoftness = settings->shadowSoftness;
        light->GetTransform().SetRotation(engine::EulerToQuat(settings->lightRotation));
    }
}

void LevelLook::ApplyMaterials(const SceneLightingData& data) {
    std::shared_ptr<engine::Material> glow;
    // The glow goes onto a clone, because the fixture material is shared and changing it would
    // reach everything else that draws with it. All the fixtures then share this one clone.
    if (fixtureMaterial) {
        glow = fixtureMaterial->Clone();
        glow->EnableKeyword(engine::Material::kEmissionKeyword);
        // Intensity counts in doublings: 0 leaves the colour as it is, 2 multiplies it by 4 and -1
        // halves it.
        glow->SetColor(engine::Material::kEmissionColor,
                       data.emissionColor * std::exp2(data.emissionIntensity));
    }
    for (engine::MeshRenderer* renderer :
         GetObject().GetWorld().FindAll<engine::MeshRenderer>(true)) {
        // A renderer with its own copy is driven by its object (a button's glow).
        if (renderer->HasOwnMaterial())
            continue;
        const std::shared_ptr<engine::Material>& shared = renderer->SharedMaterial();
        // Must come before the comparisons: a renderer with no material would otherwise equal a
        // level material that was left unset and be given the preset's.
        if (!shared)
            continue;
        // Matches by pointer, so a copy of the level's material with equal values is not replaced.
        // Each renderer is swapped at most once, by the first match that has a replacement.
        if (shared == levelCubeMaterial && data.cubeMaterial)
            renderer->SetSharedMaterial(data.cubeMaterial);
        else if (shared == levelBoxMaterial && data.boxMaterial)
            renderer->SetSharedMaterial(data.boxMaterial);
        else if (shared == fixtureMaterial && glow)
            renderer->SetSharedMaterial(glow);
    }
}

void LevelLook::DumpState(nlohmann::json& state) const {
    state["preset"] = appliedPreset_;
}

void LevelLook::Register(engine::ComponentRegistry& registry) {
    LightingSettings::Register(registry);
    RampAsset::Register(registry);
    SceneLightingData::Register(registry);
    SceneLightingDataContainer::Register(registry);
    // The order given here makes Start run after the level manager's, which CataloguePosition
    // needs to read the level number.
    registry.AddComponent<LevelLook>("LevelLook", kExecutionOrder, [](auto& type) {
        type.Field("presets", &LevelLook::presets)
            .Field("presetIndex", &LevelLook::presetIndex)
            .Field("levelCubeMaterial", &LevelLook::levelCubeMaterial)
            .Field("levelBoxMaterial", &LevelLook::levelBoxMaterial)
            .Field("fixtureMaterial", &LevelLook::fixtureMaterial);
    });
}

}  // namespace game
