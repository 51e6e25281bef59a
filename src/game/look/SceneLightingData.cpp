/*
 * Describes to the asset system how a lighting preset is read from and written to a file. Register
 * hands over one builder for the type, and plain values, colours and asset references are added to
 * it by three different routes. The asset references go through AssetField, which pairs a reader
 * and a writer for one shared pointer. Nothing is applied to a scene here.
 */
#include "game/look/SceneLightingData.h"

#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/render/ColorField.h"
#include "engine/render/Material.h"
#include "engine/render/PostProcessProfile.h"
#include "game/look/LightingSettings.h"
#include "game/look/OptionalAsset.h"

namespace game {
namespace {

using Builder = engine::TypeBuilder<SceneLightingData, engine::DataAsset>;

// T is deduced from the member pointer, so one template serves profiles, settings and materials
// alike. Both lambdas keep the member pointer and apply it to whichever preset is being read or
// written. The reading one also keeps the bare pointer `what`, not a copy of its text, so callers
// must pass a string that outlives the registration, such as a literal.
template <class T>
void AssetField(Builder& builder, const char* name, std::shared_ptr<T> SceneLightingData::*member,
                const char* what) {
    builder.CustomField(
        name,
        [member, what](SceneLightingData& owner, const nlohmann::json& value,
                       engine::FieldReader& reader) {
            return ReadOptionalAsset(value, owner.*member, reader, what);
        },
        [member](const SceneLightingData& owner) { return WriteOptionalAsset(owner.*member); });
}

}  // namespace

void SceneLightingData::Register(engine::ComponentRegistry& registry) {
    registry.AddAsset<SceneLightingData>("SceneLightingData", [](auto& data) {
        data.Field("emissionIntensity", &SceneLightingData::emissionIntensity)
            .Field("fogEnabled", &SceneLightingData::fogEnabled)
            .Field("fogMode", &SceneLightingData::fogMode)
            .Field("fogDensity", &SceneLightingData::fogDensity)
            .Field("fogStart", &SceneLightingData::fogStart)
            .Field("fogEnd", &SceneLightingData::fogEnd);
        engine::ColorField(data, "emissionColor", &SceneLightingData::emissionColor);
        engine::ColorField(data, "realtimeShadowColor", &SceneLightingData::realtimeShadowColor);
        engine::ColorField(data, "fogColor", &SceneLightingData::fogColor);
        AssetField(data, "volumeProfile", &SceneLightingData::volumeProfile,
                   "a post-processing profile");
        AssetField(data, "lightingSettings", &SceneLightingData::lightingSettings,
                   "a lighting settings asset");
        AssetField(data, "skyboxMaterial", &SceneLightingData::skyboxMaterial, "a material");
        AssetField(data, "cubeMaterial", &SceneLightingData::cubeMaterial, "a material");
        AssetField(data, "boxMaterial", &SceneLightingData::boxMaterial, "a material");
    });
}

}  // namespace game
