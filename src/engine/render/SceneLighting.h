#pragma once

#include <array>
#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/assets/EnumNames.h"
#include "engine/render/RendererSlot.h"
#include "engine/scene/Component.h"

namespace engine {

class Material;
class PostProcessProfile;

// A scene's surroundings: ambient light, fog, the colour of shadows, the sky and the finish of
// the picture, on any one object of the scene (the first enabled one counts; without one the
// renderer's defaults hold: a soft sky-and-ground ambient, no fog, black shadows, the main
// camera's background, no post-processing). Colours are sRGB; distances are world units from
// the camera. Main thread only.
class SceneLighting : public Component {
public:
    // How fog thickens with distance d: linear from fogStart to fogEnd, exp(-density * d), or
    // exp(-(density * d)^2). The values match the lighting presets' fog modes.
    enum class FogMode { None = 0, Linear = 1, Exponential = 2, ExponentialSquared = 3 };

    ~SceneLighting() override;

    // Ambient light from above and from below; surfaces blend the two by where they face.
    glm::vec4 ambientSkyColor{0.62f, 0.70f, 0.82f, 1.0f};
    glm::vec4 ambientGroundColor{0.40f, 0.37f, 0.36f, 1.0f};
    // Strength of the ambient light (1 = as given).
    float ambientIntensity = 1.0f;

    bool fogEnabled = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    glm::vec4 fogColor{0.55f, 0.72f, 0.86f, 1.0f};
    // For the exponential modes, per world unit.
    float fogDensity = 0.01f;
    // For the linear mode.
    float fogStart = 0.0f;
    float fogEnd = 300.0f;

    // What fills the light a shadow takes away (black: the shadow keeps only the ambient light).
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 1.0f};
    // Drawn behind everything in place of the main camera's background when set: a SkyMaterial,
    // or any Material (its colour fills the background).
    std::shared_ptr<Material> skybox;
    // The picture's finish (PostProcessProfile), or empty for none.
    std::shared_ptr<PostProcessProfile> postProcessing;

    // The fog factor at `distance` from the camera: 1 clear, 0 all fog.
    float FogFactor(float distance) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    RendererSlot slot_;
};

template <>
struct EnumNames<SceneLighting::FogMode> {
    static constexpr std::array<std::string_view, 4> names = {"none", "linear", "exponential",
                                                              "exponentialSquared"};
};

}  // namespace engine
