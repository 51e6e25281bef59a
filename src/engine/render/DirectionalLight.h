#pragma once

#include <array>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/assets/EnumNames.h"
#include "engine/render/RendererSlot.h"
#include "engine/scene/Component.h"

namespace engine {

// A far-away light like the sun, shining along its object's forward axis. The scene is lit by the
// first enabled one; it throws soft shadows from every renderer that casts them onto every one
// that receives them, within shadowDistance of the main camera. Main thread only.
class DirectionalLight : public Component {
public:
    // How its shadows are drawn.
    enum class Shadows { None, Hard, Soft };

    ~DirectionalLight() override;

    // The light's colour (sRGB) and its strength (1 = full).
    glm::vec4 color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;
    Shadows shadows = Shadows::Soft;
    // How dark a shadow is: 0 none, 1 only ambient light left.
    float shadowStrength = 0.75f;
    // Width of a soft shadow's blurred edge, in world units.
    float shadowSoftness = 0.06f;
    // How far from the camera shadows are drawn, world units.
    float shadowDistance = 45.0f;

    // The direction the light travels in, world space, unit length.
    glm::vec3 Direction() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    RendererSlot slot_;
};

template <>
struct EnumNames<DirectionalLight::Shadows> {
    static constexpr std::array<std::string_view, 3> names = {"none", "hard", "soft"};
};

}  // namespace engine
