/*
 * Declares which fields of a light setup can be read from and written to its data asset, under the
 * names used in the file.
 */
#include "game/look/LightingSettings.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/render/ColorField.h"

namespace game {

void LightingSettings::Register(engine::ComponentRegistry& registry) {
    registry.AddAsset<LightingSettings>("LightingSettings", [](auto& settings) {
        settings.Field("ambientIntensity", &LightingSettings::ambientIntensity)
            .Field("lightIntensity", &LightingSettings::lightIntensity)
            .Field("lightRotation", &LightingSettings::lightRotation)
            .Field("shadowStrength", &LightingSettings::shadowStrength)
            .Field("shadowSoftness", &LightingSettings::shadowSoftness);
        // Colours are registered through ColorField and not as plain fields; a new colour belongs
        // here, a new number or angle in the chain above.
        engine::ColorField(settings, "ambientSkyColor", &LightingSettings::ambientSkyColor);
        engine::ColorField(settings, "ambientGroundColor", &LightingSettings::ambientGroundColor);
        engine::ColorField(settings, "lightColor", &LightingSettings::lightColor);
    });
}

}  // namespace game
