/*
 * Ties the names used in sky asset files to the members they fill. The builder takes on Material's
 * fields first, then the sky's own numbers, and last its four colours, which go through
 * ColorField. Renaming a string here breaks files that use it.
 */
#include "engine/render/SkyMaterial.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/render/ColorField.h"

namespace engine {

void SkyMaterial::Register(ComponentRegistry& registry) {
    registry.AddAsset<SkyMaterial>("SkyMaterial", [](auto& sky) {
        InheritFrom<Material>(sky)
            .Field("horizonHeight", &SkyMaterial::horizonHeight)
            .Field("horizonWidth", &SkyMaterial::horizonWidth)
            .Field("sunPosition", &SkyMaterial::sunPosition)
            .Field("sunSize", &SkyMaterial::sunSize)
            .Field("stars", &SkyMaterial::stars);
        ColorField(sky, "topColor", &SkyMaterial::topColor);
        ColorField(sky, "horizonColor", &SkyMaterial::horizonColor);
        ColorField(sky, "bottomColor", &SkyMaterial::bottomColor);
        ColorField(sky, "sunColor", &SkyMaterial::sunColor);
    });
}

}  // namespace engine
