#pragma once

#include <cstdint>
#include <memory>
#include <string>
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

    // Test and tool access: replaces the list with presets already loaded.
    void SetPresets(std::vector<std::shared_ptr<SceneLightingData>> presets);

private:
    // One entry of the list: the preset's asset path (empty for null), where the list's file
    // names it ("assets/data/look/presets.json /datas/2"), and the preset once it has been read.
    struct Entry {
        std::string path;
        std::string place;
        bool read = false;
        std::shared_ptr<SceneLightingData> data;
    };

    // The preset of one entry, read from its file on the first call.
    const std::shared_ptr<SceneLightingData>& Preset(Entry& entry) const;

    static bool ReadDatas(SceneLightingDataContainer& owner, const nlohmann::json& value,
                          engine::FieldReader& reader);
    static nlohmann::json WriteDatas(const SceneLightingDataContainer& owner);

    // Read on demand behind the const getters: an entry changes once, from unread to read.
    mutable std::vector<Entry> datas;
};

}  // namespace game
