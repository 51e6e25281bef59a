#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/DataAsset.h"

namespace engine {
class ComponentRegistry;
class FieldReader;
class Material;
}  // namespace engine

namespace game {

class SceneLightingData;

// The ordered list of the levels' looks ({"type": "SceneLightingDataContainer", "datas":
// ["data/look/morning", ...]}): preset k serves the levels at catalogue positions 5k to 5k + 4,
// and every position past the list takes the last preset. An entry that cannot be loaded is
// reported once with its file and place and stays empty. Loaded once and shared.
class SceneLightingDataContainer : public engine::DataAsset {
public:
    // Levels that share one preset.
    static constexpr int32_t kLevelsPerPreset = 5;

    // The preset of the 0-based catalogue position `index`: position / 5, the last preset past
    // the end, the first for a negative position. Null when the list is empty or that entry
    // could not be loaded.
    std::shared_ptr<SceneLightingData> GetLightingDataForIndex(int32_t index) const;
    // Which entry GetLightingDataForIndex takes for `index`; -1 for an empty list.
    int32_t PresetPositionForIndex(int32_t index) const;
    // A new list of every preset's box material, in preset order, one entry per preset (empty
    // where a preset or its box material is missing).
    std::vector<std::shared_ptr<engine::Material>> GetBoxMaterials() const;
    int32_t Count() const { return static_cast<int32_t>(datas.size()); }

    // Registers the "SceneLightingDataContainer" asset type and its field.
    static void Register(engine::ComponentRegistry& registry);

    // Test and tool access: replaces the list.
    void SetPresets(std::vector<std::shared_ptr<SceneLightingData>> presets) {
        datas = std::move(presets);
    }

private:
    static bool ReadDatas(SceneLightingDataContainer& owner, const nlohmann::json& value,
                          engine::FieldReader& reader);
    static nlohmann::json WriteDatas(const SceneLightingDataContainer& owner);

    std::vector<std::shared_ptr<SceneLightingData>> datas;
};

}  // namespace game
