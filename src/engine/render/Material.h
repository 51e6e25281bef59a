#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/DataAsset.h"

namespace engine {

class ColorRamp;
class ComponentRegistry;

// How a surface looks: a data asset ({"type": "Material", ...} under assets/materials/) shared by
// every renderer that names it, or a renderer's own instance (MeshRenderer::Material()), copied
// from the shared one the first time it is asked for, so that changing it touches no other
// renderer. Colours are sRGB; emission (with the "_EMISSION" keyword on) is added to the lit
// colour and may go above 1 for a stronger glow. Main thread only.
//
// File fields: "color" [r,g,b,a], "emissionColor" [r,g,b,a], "keywords" ["_EMISSION"],
// "transparent" (blend by the colour's alpha), "smoothness" 0..1, "unlit", "bevel" (world units
// of the light edge drawn along cube edges; 0 for none), "ramp" (a ColorRamp asset to shade
// with; null for the smooth falloff).
class Material : public DataAsset {
public:
    // The names of the colour properties and of the emission keyword.
    static constexpr std::string_view kColor = "_Color";
    static constexpr std::string_view kEmissionColor = "_EmissionColor";
    static constexpr std::string_view kEmissionKeyword = "_EMISSION";

    // The base colour (sRGB, alpha 1 = opaque); "_Color".
    glm::vec4 color{1.0f};
    // The glow colour, used while the "_EMISSION" keyword is on; "_EmissionColor".
    glm::vec4 emissionColor{0.0f, 0.0f, 0.0f, 1.0f};
    // Blended by the colour's alpha and drawn after the opaque surfaces, far to near. A colour
    // alpha below 1 blends as well.
    bool transparent = false;
    // 0 is matte, 1 glossy: the size and strength of the light's highlight.
    float smoothness = 0.25f;
    // Ignores the light, the shadows and the ambient light: the colour as it is (plus emission).
    bool unlit = false;
    // World-space width of the soft light edge along the edges of cube meshes; 0 for none.
    float bevel = 0.0f;
    // The colour ramp the light is shaded through, or empty for the usual smooth falloff.
    std::shared_ptr<ColorRamp> ramp;

    // Sets a named colour property ("_Color" or "_EmissionColor"); any other name is an error
    // logged once per material and name.
    void SetColor(std::string_view name, const glm::vec4& value);
    // A named colour property; unknown names give black (and the same error).
    glm::vec4 GetColor(std::string_view name) const;
    bool HasColor(std::string_view name) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& Keywords() const { return keywords_; }
    // Whether emission is drawn: the "_EMISSION" keyword is on.
    bool EmissionEnabled() const { return emission_; }
    // Whether it goes to the blended pass.
    bool IsTransparent() const { return transparent || color.w < 0.999f; }

    // A copy that is nobody's shared asset: a renderer's own instance.
    std::shared_ptr<Material> Clone() const;
    // Whether this is a renderer's own copy rather than the shared asset.
    bool IsInstance() const { return instance_; }
    // What messages call it: the asset path, "(instance)" appended for copies.
    std::string DisplayName() const;

    // The bright magenta that stands in for a material that could not be loaded.
    static std::shared_ptr<Material> MakeFallback();
    // Whether this is such a stand-in.
    bool IsFallback() const { return fallback_; }

    // Registers the "Material" asset type and its fields.
    static void Register(ComponentRegistry& registry);

private:
    void ReportUnknownColor(std::string_view name) const;

    std::vector<std::string> keywords_;
    bool emission_ = false;
    bool instance_ = false;
    bool fallback_ = false;
    mutable std::vector<std::string> reportedNames_;
};

}  // namespace engine
