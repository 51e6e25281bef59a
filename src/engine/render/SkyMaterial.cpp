#include "engine/render/SkyMaterial.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/ColorCodec.h"

namespace engine {

void SkyMaterial::Register(ComponentRegistry& registry) {
    auto sky = registry.AddAsset<SkyMaterial>("SkyMaterial");
    if (const ComponentTypeRecord* material = registry.Find<Material>())
        sky.Inherits(*material);
    sky.Field("horizonHeight", &SkyMaterial::horizonHeight)
        .Field("horizonWidth", &SkyMaterial::horizonWidth)
        .Field("sunPosition", &SkyMaterial::sunPosition)
        .Field("sunSize", &SkyMaterial::sunSize)
        .Field("stars", &SkyMaterial::stars);
    // `member = member`: clang 14 (the browser build's) cannot capture a structured binding.
    for (auto [name, member] : {std::pair{"topColor", &SkyMaterial::topColor},
                                std::pair{"horizonColor", &SkyMaterial::horizonColor},
                                std::pair{"bottomColor", &SkyMaterial::bottomColor},
                                std::pair{"sunColor", &SkyMaterial::sunColor}}) {
        sky.CustomField(
            name,
            [member = member](SkyMaterial& owner, const nlohmann::json& value,
                              FieldReader& reader) {
                return ColorCodec::Read(value, owner.*member, reader);
            },
            [member = member](const SkyMaterial& owner) {
                return ColorCodec::Write(owner.*member);
            });
    }
}

}  // namespace engine
