#pragma once

#include <array>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/assets/FieldCodec.h"
#include "engine/scene/Component.h"

namespace engine {

class Renderer;

// A scene's ambient light and fog, on any one object of the scene (the first enabled one
// counts; without one the renderer's defaults hold: a soft sky-and-ground ambient, no fog).
// Colours are sRGB; distances are world units from the camera. Main thread only.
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

    // The fog factor at `distance` from the camera: 1 clear, 0 all fog.
    float FogFactor(float distance) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Renderer* registeredWith_ = nullptr;
};

template <>
struct EnumNames<SceneLighting::FogMode> {
    static constexpr std::array<std::string_view, 4> names = {"none", "linear", "exponential",
                                                              "exponentialSquared"};
};

}  // namespace engine
