#pragma once

#include <array>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/assets/DataAsset.h"
#include "engine/assets/EnumNames.h"

namespace engine {

class ComponentRegistry;

// How a scene's picture is finished after it is lit: a data asset ({"type":
// "PostProcessProfile", ...} under assets/data/) that a SceneLighting names. With one, the scene
// is drawn in high dynamic range and then, in this order: the glow of emissive surfaces blooms
// into its surroundings, the exposure and colour filter scale the light, the tone mapper brings
// it to the screen, the colour grade lifts the shadows and sets saturation and contrast, and the
// vignette darkens the corners. Each effect has its own switch; a profile with every switch off
// still shows the scene as drawn without one. Screen buttons and labels are never touched.
// Colours are sRGB. Shared by every scene that names it; main thread only.
//
// File fields: "toneMapping", "toneMapper" ("neutral" | "filmic"), "exposure", "bloom",
// "bloomIntensity", "bloomRadius", "bloomThreshold", "colorGrade", "contrast", "saturation",
// "colorFilter", "shadowTint", "vignette", "vignetteIntensity", "vignetteSmoothness",
// "vignetteColor".
class PostProcessProfile : public DataAsset {
public:
    // Neutral keeps colours as drawn up to a soft shoulder near white; filmic gives darker
    // darks, a gentler roll-off and paler highlights.
    enum class ToneMapper { Neutral, Filmic };

    bool toneMapping = true;
    ToneMapper toneMapper = ToneMapper::Neutral;
    // Stops of exposure: +1 doubles the light, -1 halves it.
    float exposure = 0.0f;

    bool bloom = true;
    // How strongly the glow of emissive surfaces spreads; 0 for none.
    float bloomIntensity = 0.8f;
    // How far it spreads, 0 (tight) to 1 (wide).
    float bloomRadius = 0.6f;
    // Glow below this brightness (linear light) does not bloom, so a faint glow stays crisp and
    // only strong ones (a pressed button, the gate at night) spread.
    float bloomThreshold = 0.5f;

    bool colorGrade = true;
    // 1 leaves the picture as it is; above 1 more contrast, below less.
    float contrast = 1.0f;
    // 1 as drawn, 0 grey, above 1 more saturated.
    float saturation = 1.0f;
    // Multiplies the light before tone mapping (white: no change).
    glm::vec4 colorFilter{1.0f};
    // Added to the darks (black: no change), as a photo's lifted shadows.
    glm::vec4 shadowTint{0.0f, 0.0f, 0.0f, 1.0f};

    bool vignette = true;
    // How dark the corners get, 0..1, and how gradually, 0 (a sharp ring) to 1 (from the centre).
    float vignetteIntensity = 0.25f;
    float vignetteSmoothness = 0.5f;
    glm::vec4 vignetteColor{0.0f, 0.0f, 0.0f, 1.0f};

    // Whether any effect is switched on.
    bool AnyEffect() const { return toneMapping || bloom || colorGrade || vignette; }

    // Registers the "PostProcessProfile" asset type and its fields.
    static void Register(ComponentRegistry& registry);
};

template <>
struct EnumNames<PostProcessProfile::ToneMapper> {
    static constexpr std::array<std::string_view, 2> names = {"neutral", "filmic"};
};

}  // namespace engine
