#include "game/look/SceneLightingDataContainer.h"

#include <nlohmann/json.hpp>

#include "engine/assets/FieldReader.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/render/Material.h"
#include "game/look/OptionalAsset.h"
#include "game/look/SceneLightingData.h"

namespace game {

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

std::shared_ptr<SceneLightingData> SceneLightingDataContainer::GetLightingDataForIndex(
    int32_t index) const {
    const int32_t position = PresetPositionForIndex(index);
    return position < 0 ? nullptr : datas[static_cast<size_t>(position)];
}

std::vector<std::shared_ptr<engine::Material>> SceneLightingDataContainer::GetBoxMaterials() const {
    std::vector<std::shared_ptr<engine::Material>> materials;
    materials.reserve(datas.size());
    for (const std::shared_ptr<SceneLightingData>& data : datas)
        materials.push_back(data ? data->boxMaterial : nullptr);
    return materials;
}

bool SceneLightingDataContainer::ReadDatas(SceneLightingDataContainer& owner,
                                           const nlohmann::json& value,
                                           engine::FieldReader& reader) {
    if (!value.is_array()) {
        reader.Expected("a list of lighting preset paths", value);
        return false;
    }
    std::vector<std::shared_ptr<SceneLightingData>> presets(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        engine::FieldReader::Scope scope(reader, i);
        if (!ReadOptionalAsset(value[i], presets[i], reader, "a lighting preset"))
            return false;
    }
    owner.datas = std::move(presets);
    return true;
}

nlohmann::json SceneLightingDataContainer::WriteDatas(const SceneLightingDataContainer& owner) {
    nlohmann::json list = nlohmann::json::array();
    for (const std::shared_ptr<SceneLightingData>& data : owner.datas)
        list.push_back(WriteOptionalAsset(data));
    return list;
}

void SceneLightingDataContainer::Register(engine::ComponentRegistry& registry) {
    registry.AddAsset<SceneLightingDataContainer>("SceneLightingDataContainer")
        .CustomField("datas", &SceneLightingDataContainer::ReadDatas,
                     &SceneLightingDataContainer::WriteDatas);
}

}  // namespace game
