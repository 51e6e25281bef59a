#pragma once

#include <glm/glm.hpp>

#include "engine/render/Material.h"

namespace engine {

class ComponentRegistry;

// A sky drawn behind everything when a SceneLighting names it as its skybox: a material asset
// ({"type": "SkyMaterial", ...} under assets/materials/) with a top colour that blends through a
// horizon band into a bottom colour, a soft sun (or moon) glow and, for night skies, stars. The
// sky is laid on the screen, as a side view sees it: heights and the sun's place are viewport
// fractions (0..1 from the bottom and from the left). Colours are sRGB. Any plain Material can
// be a skybox too: its colour fills the background. Main thread only.
//
// File fields, beside a Material's: "topColor", "horizonColor", "bottomColor", "horizonHeight",
// "horizonWidth", "sunColor" (its alpha is the glow's strength), "sunPosition", "sunSize",
// "stars".
class SkyMaterial : public Material {
public:
    glm::vec4 topColor{0.45f, 0.65f, 0.88f, 1.0f};
    glm::vec4 horizonColor{0.95f, 0.92f, 0.86f, 1.0f};
    glm::vec4 bottomColor{0.80f, 0.84f, 0.88f, 1.0f};
    // Where the horizon band lies and how tall it is, fractions of the screen's height.
    float horizonHeight = 0.3f;
    float horizonWidth = 0.35f;
    // The glow: colour and strength (alpha, 0 for none), centre and radius (fraction of the
    // screen's height).
    glm::vec4 sunColor{1.0f, 0.95f, 0.8f, 0.0f};
    glm::vec2 sunPosition{0.8f, 0.8f};
    float sunSize = 0.08f;
    // How many stars show, 0 (none) to 1 (a dense night sky).
    float stars = 0.0f;

    // Registers the "SkyMaterial" asset type: the Material fields and its own. After
    // Material::Register.
    static void Register(ComponentRegistry& registry);
};

}  // namespace engine
