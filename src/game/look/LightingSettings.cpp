#include "game/look/LightingSettings.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/ColorCodec.h"

namespace game {

void LightingSettings::Register(engine::ComponentRegistry& registry) {
    auto settings = registry.AddAsset<LightingSettings>("LightingSettings");
    settings.Field("ambientIntensity", &LightingSettings::ambientIntensity)
        .Field("lightIntensity", &LightingSettings::lightIntensity)
        .Field("lightRotation", &LightingSettings::lightRotation)
        .Field("shadowStrength", &LightingSettings::shadowStrength)
        .Field("shadowSoftness", &LightingSettings::shadowSoftness);
    // `member = member`: clang 14 (the browser build's) cannot capture a structured binding.
    for (auto [name, member] :
         {std::pair{"ambientSkyColor", &LightingSettings::ambientSkyColor},
          std::pair{"ambientGroundColor", &LightingSettings::ambientGroundColor},
          std::pair{"lightColor", &LightingSettings::lightColor}}) {
        settings.CustomField(
            name,
            [member = member](LightingSettings& owner, const nlohmann::json& value,
                              engine::FieldReader& reader) {
                return engine::ColorCodec::Read(value, owner.*member, reader);
            },
            [member = member](const LightingSettings& owner) {
                return engine::ColorCodec::Write(owner.*member);
            });
    }
}

}  // namespace game
