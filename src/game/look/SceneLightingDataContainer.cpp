/*
 * Maps a level's position to a lighting preset and loads that preset the first time it is wanted.
 * Reading the list only records paths and their places in the file; Preset later turns an entry
 * into an asset, and both the lookup by index and the collecting of box materials go through it.
 * The entries are therefore changed behind const getters, without a lock, so calls on one
 * container must not overlap.
 */
#include "game/look/SceneLightingDataContainer.h"

#include <nlohmann/json.hpp>

#include "engine/assets/FieldReader.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/EngineContext.h"
#include "engine/render/Material.h"
#include "game/look/OptionalAsset.h"
#include "game/look/SceneLightingData.h"

namespace game {

// With three presets the last position is 2: index 7 gives 7 / 5 = 1, while index 40 gives 8 and
// is held at 2. The empty list has to be ruled out first, since otherwise `last` would be -1.
int32_t SceneLightingDataContainer::PresetPositionForIndex(int32_t index) const {
    if (datas.empty())
        return -1;
    // Integer division truncates towards zero, so -1 to -4 land on the first preset by the rule
    // and anything lower would land before it: the first preset serves every negative position.
    if (index < 0)
        return 0;
    const int32_t last = static_cast<int32_t>(datas.size()) - 1;
    const int32_t preset = index / kLevelsPerPreset;
    return preset > last ? last : preset;
}

void SceneLightingDataContainer::SetPresets(
    std::vector<std::shared_ptr<SceneLightingData>> presets) {
    datas.clear();
    // The entries are marked as read, so Preset never goes to a file for them, not even for a null
    // one. Braced initialisers run from left to right, so the path is taken before the pointer is
    // moved away; keep that order.
    for (std::shared_ptr<SceneLightingData>& preset : presets)
        datas.push_back(
            {preset ? preset->AssetPath() : std::string(), {}, true, std::move(preset)});
}

const std::shared_ptr<SceneLightingData>& SceneLightingDataContainer::Preset(Entry& entry) const {
    if (!entry.read) {
        // Set before the load, so a preset that fails to load is not tried and reported again on
        // later calls. An empty path loads nothing and leaves the data null.
        entry.read = true;
        if (!entry.path.empty())
            entry.data = LoadOptionalAsset<SceneLightingData>(
                engine::EngineContext::Exists() ? &engine::EngineContext::Get().Assets() : nullptr,
                entry.path, entry.place, "a lighting preset");
    }
    // The reference points into `datas` and dies when the list is replaced;
    // GetLightingDataForIndex returns a copy instead.
    return entry.data;
}

std::shared_ptr<SceneLightingData> SceneLightingDataContainer::GetLightingDataForIndex(
    int32_t index) const {
    const int32_t position = PresetPositionForIndex(index);
    return position < 0 ? nullptr : Preset(datas[static_cast<size_t>(position)]);
}

std::vector<std::shared_ptr<engine::Material>> SceneLightingDataContainer::GetBoxMaterials() const {
    std::vector<std::shared_ptr<engine::Material>> materials;
    materials.reserve(datas.size());
    // Going through Preset loads every entry not read so far, so the first call can cost a file
    // read per preset. Missing ones still add a null, which keeps positions in step with the list.
    for (Entry& entry : datas) {
        const std::shared_ptr<SceneLightingData>& data = Preset(entry);
        materials.push_back(data ? data->boxMaterial : nullptr);
    }
    return materials;
}

bool SceneLightingDataContainer::ReadDatas(SceneLightingDataContainer& owner,
                                           const nlohmann::json& value,
                                           engine::FieldReader& reader) {
    if (!value.is_array()) {
        reader.Expected("a list of lighting preset paths", value);
        return false;
    }
    // Filled apart from the owner, so a bad element leaves the owner's earlier list untouched.
    std::vector<Entry> entries(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        engine::FieldReader::Scope scope(reader, i);
        if (value[i].is_null()) {
            // A null names no preset on purpose: with nothing to load, the entry counts as read.
            entries[i].read = true;
            continue;
        }
        if (!value[i].is_string()) {
            reader.Expected("an asset path", value[i]);
            return false;
        }
        entries[i].path = value[i].get<std::string>();
        // Taken while the scope for element i is open, since the load happens long after this
        // reader's work and its report still has to name the place.
        entries[i].place = PlaceOf(reader);
    }
    owner.datas = std::move(entries);
    return true;
}

// Looks at the entry's data directly rather than through Preset, so writing a list loads no
// presets.
nlohmann::json SceneLightingDataContainer::WriteDatas(const SceneLightingDataContainer& owner) {
    nlohmann::json list = nlohmann::json::array();
    // An entry not read yet, or that could not be, keeps the path its file gave.
    for (const Entry& entry : owner.datas)
        list.push_back(entry.data           ? WriteOptionalAsset(entry.data)
                       : entry.path.empty() ? nlohmann::json(nullptr)
                                            : nlohmann::json(entry.path));
    return list;
}

void SceneLightingDataContainer::Register(engine::ComponentRegistry& registry) {
    registry.AddAsset<SceneLightingDataContainer>("SceneLightingDataContainer", [](auto& type) {
        type.CustomField("datas", &SceneLightingDataContainer::ReadDatas,
                         &SceneLightingDataContainer::WriteDatas);
    });
}

}  // namespace game
