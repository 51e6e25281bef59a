/*
 * Describes the post-processing asset to the component registry, tying file keys to the members
 * they fill. Plain values go through the builder's chained Field calls, and the three colours
 * through the ColorField helper.
 */
#include "engine/render/PostProcessProfile.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/render/ColorField.h"

namespace engine {

void PostProcessProfile::Register(ComponentRegistry& registry) {
    registry.AddAsset<PostProcessProfile>("PostProcessProfile", [](auto& profile) {
        // The quoted names are the keys written in asset files. Changing one stops it matching
        // files already saved with it, while the member behind it can be renamed freely as long as
        // the key stays.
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
        ColorField(profile, "colorFilter", &PostProcessProfile::colorFilter);
        ColorField(profile, "shadowTint", &PostProcessProfile::shadowTint);
        ColorField(profile, "vignetteColor", &PostProcessProfile::vignetteColor);
    });
}

}  // namespace engine
