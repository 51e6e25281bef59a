/*
 * Holds a material's named colours, keywords and identity, and describes its file fields to the
 * registry. The keyword list and the emission_ flag describe the same state, so changes go through
 * EnableKeyword() and DisableKeyword(), which keep them in step; file loading uses the same path.
 * Clone() makes a renderer's own copy, and DisplayName() tells copies and fallbacks apart in
 * messages.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/render/ColorCodec.h"
#include "engine/render/ColorRamp.h"

namespace engine {

void Material::SetColor(std::string_view name, const glm::vec4& value) {
    if (name == kColor) {
        color = value;
    } else if (name == kEmissionColor) {
        emissionColor = value;
    } else {
        ReportUnknownColor(name);
    }
}

glm::vec4 Material::GetColor(std::string_view name) const {
    if (name == kColor)
        return color;
    if (name == kEmissionColor)
        return emissionColor;
    ReportUnknownColor(name);
    // Alpha is 0 here as well, so an unknown name yields a fully transparent black.
    return glm::vec4(0.0f);
}

bool Material::HasColor(std::string_view name) const {
    return name == kColor || name == kEmissionColor;
}

void Material::EnableKeyword(std::string_view keyword) {
    // Keeps each keyword in the list at most once, which is why DisableKeyword() needs to erase
    // only one entry.
    if (IsKeywordEnabled(keyword))
        return;
    keywords_.emplace_back(keyword);
    if (keyword == kEmissionKeyword)
        emission_ = true;
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = std::find(keywords_.begin(), keywords_.end(), keyword);
    if (it == keywords_.end())
        return;
    keywords_.erase(it);
    if (keyword == kEmissionKeyword)
        emission_ = false;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

std::shared_ptr<Material> Material::Clone() const {
    // Copies every field, so the keywords, emission_ and fallback_ carry over: a cloned fallback
    // is named "(fallback) (instance)". The ramp pointer is copied too, so both materials share
    // one ramp.
    auto copy = std::make_shared<Material>(*this);
    copy->instance_ = true;
    // The copy starts with no names reported, so it logs its own error even if the source already
    // complained about the same name.
    copy->reportedNames_.clear();
    return copy;
}

std::string Material::DisplayName() const {
    std::string name = fallback_ ? std::string("(fallback)") : AssetPath();
    if (name.empty())
        name = "(unnamed material)";
    if (instance_)
        name += " (instance)";
    return name;
}

std::shared_ptr<Material> Material::MakeFallback() {
    auto material = std::make_shared<Material>();
    material->color = {1.0f, 0.0f, 1.0f, 1.0f};
    material->unlit = true;
    material->fallback_ = true;
    return material;
}

void Material::ReportUnknownColor(std::string_view name) const {
    // The list is mutable because GetColor() is const and still has to remember what it has
    // reported; without it, a lookup made every frame would log every frame.
    if (std::find(reportedNames_.begin(), reportedNames_.end(), name) != reportedNames_.end())
        return;
    reportedNames_.emplace_back(name);
    Log::Error("Material " + DisplayName() + " has no colour property \"" + std::string(name) +
               "\" (it has _Color and _EmissionColor)");
}

void Material::Register(ComponentRegistry& registry) {
    registry.AddAsset<Material>("Material", [](auto& type) {
        // Builds the reader and writer for one colour member. Both lambdas capture the member
        // pointer by value, so they stay valid after this helper goes out of scope.
        auto colorField = [](glm::vec4 Material::*member) {
            return std::make_pair(
                [member](Material& material, const nlohmann::json& value, FieldReader& reader) {
                    return ColorCodec::Read(value, material.*member, reader);
                },
                [member](const Material& material) { return ColorCodec::Write(material.*member); });
        };
        auto [readColor, writeColor] = colorField(&Material::color);
        auto [readEmission, writeEmission] = colorField(&Material::emissionColor);
        type.CustomField("color", readColor, writeColor)
            .CustomField("emissionColor", readEmission, writeEmission)
            .CustomField(
                "keywords",
                [](Material& material, const nlohmann::json& value, FieldReader& reader) {
                    std::vector<std::string> keywords;
                    // Reads into a local list first, so a bad value leaves the material's current
                    // keywords as they were.
                    if (!FieldCodec<std::vector<std::string>>::Read(value, keywords, reader))
                        return false;
                    // The file's list replaces the old keywords instead of adding to them. Both
                    // the list and the flag are reset before EnableKeyword() rebuilds them; a file
                    // with "_EMISSION" twice ends up with one entry and emission on.
                    material.keywords_.clear();
                    material.emission_ = false;
                    for (const std::string& keyword : keywords)
                        material.EnableKeyword(keyword);
                    return true;
                },
                [](const Material& material) -> nlohmann::json { return material.keywords_; })
            .Field("transparent", &Material::transparent)
            .Field("smoothness", &Material::smoothness)
            .Field("unlit", &Material::unlit)
            .Field("bevel", &Material::bevel)
            .Field("ramp", &Material::ramp);
    });
}

}  // namespace engine
