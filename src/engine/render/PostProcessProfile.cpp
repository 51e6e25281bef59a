#include "engine/render/PostProcessProfile.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/ColorCodec.h"

namespace engine {

void PostProcessProfile::Register(ComponentRegistry& registry) {
    auto profile = registry.AddAsset<PostProcessProfile>("PostProcessProfile");
    profile.Field("toneMapping", &PostProcessProfile::toneMapping)
        .Field("toneMapper", &PostProcessProfile::toneMapper)
        .Field("exposure", &PostProcessProfile::exposure)
        .Field("bloom", &PostProcessProfile::bloom)
        .Field("bloomIntensity", &PostProcessProfile::bloomIntensity)
        .Field("bloomRadius", &PostProcessProfile::bloomRadius)
        .Field("bloomThreshold", &PostProcessProfile::bloomThreshold)
        .Field("colorGrade", &PostProcessProfile::colorGrade)
        .Field("contrast", &PostProcessProfile::contrast)
        .Field("saturation", &PostProcessProfile::saturation)
        .Field("vignette", &PostProcessProfile::vignette)
        .Field("vignetteIntensity", &PostProcessProfile::vignetteIntensity)
        .Field("vignetteSmoothness", &PostProcessProfile::vignetteSmoothness);
    // `member = member`: clang 14 (the browser build's) cannot capture a structured binding.
    for (auto [name, member] : {std::pair{"colorFilter", &PostProcessProfile::colorFilter},
                                std::pair{"shadowTint", &PostProcessProfile::shadowTint},
                                std::pair{"vignetteColor", &PostProcessProfile::vignetteColor}}) {
        profile.CustomField(
            name,
            [member = member](PostProcessProfile& owner, const nlohmann::json& value,
                              FieldReader& reader) {
                return ColorCodec::Read(value, owner.*member, reader);
            },
            [member = member](const PostProcessProfile& owner) {
                return ColorCodec::Write(owner.*member);
            });
    }
}

}  // namespace engine
