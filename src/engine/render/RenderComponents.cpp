/*
 * Binds the rendering components and assets to the names and keys that scene files use.
 * RegisterRenderComponents hands the registry a lambda per component that lists its fields, with
 * colours going through ColorField and plain members through Field. Materials take a longer path:
 * ReadMaterial turns a file path into a shared Material, using a fallback when loading fails, and
 * WriteMaterial turns a material back into text. MaterialField joins the two for materials kept
 * behind a getter and setter, while the skybox, a public member, calls them directly.
 */
#include "engine/render/RenderComponents.h"

#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorCodec.h"
#include "engine/render/ColorField.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/ScreenButton.h"
#include "engine/render/ScreenLabel.h"
#include "engine/render/ScreenPanel.h"
#include "engine/render/SkyMaterial.h"
#include "engine/render/TextMesh.h"

namespace engine {
namespace {

// A material named by path. One that cannot be loaded is not a reason to refuse the scene: it
// is reported once, naming the file, the place and the material, and drawn magenta.
bool ReadMaterial(const nlohmann::json& value, std::shared_ptr<Material>& out,
                  FieldReader& reader) {
    // An explicit null empties the slot and counts as a valid value, so a file may clear a
    // material without raising an error.
    if (value.is_null()) {
        out.reset();
        return true;
    }
    // A value of the wrong JSON type is the one case that fails the field, and it leaves out
    // untouched. A string that leads to no usable material goes on to the fallback below instead.
    if (!value.is_string()) {
        reader.Expected("a material asset path", value);
        return false;
    }
    const std::string path = value.get<std::string>();
    std::string error;
    std::shared_ptr<DataAsset> asset;
    // With no database, both asset and error stay empty, and the last check below then supplies a
    // message of its own.
    if (reader.Assets())
        asset = reader.Assets()->LoadData(path, &error);
    // The cast gives null for a failed load as well as for an asset of another type; asset itself
    // tells the two apart below. Subclasses pass, so a SkyMaterial is accepted wherever a material
    // is read.
    out = std::dynamic_pointer_cast<Material>(asset);
    if (out)
        return true;
    if (asset)
        error = "asset \"" + path + "\" is not a Material";
    if (error.empty())
        error = "no asset database to load \"" + path + "\" from";
    Log::Error(reader.File() + " " + reader.Where().to_string() + ": material \"" + path +
               "\" cannot be used (" + error + "); drawing it magenta");
    // The current renderer's shared fallback is preferred. With no renderer running, a separate
    // fallback is made for this call. Either way the result is true, so loading goes on.
    Renderer* renderer = Renderer::Current();
    out = renderer ? renderer->FallbackMaterial() : Material::MakeFallback();
    return true;
}

// Gives null for no material and the asset path for a loaded one. A fallback is written as a
// marker, so the path that failed to load does not appear in the result.
nlohmann::json WriteMaterial(const std::shared_ptr<Material>& material) {
    if (!material)
        return nullptr;
    if (material->IsFallback())
        return "(fallback)";
    return material->AssetPath();
}

// Adds a field for a material reached through member functions. The reader fills a local pointer
// first and calls the setter only when ReadMaterial succeeds, so a value of the wrong type leaves
// the owner's material as it was. The member pointers are captured by value because the lambdas
// are used after this call has returned.
template <class T, class Base, class Get, class Set>
void MaterialField(TypeBuilder<T, Base>& builder, std::string name, Get get, Set set) {
    builder.CustomField(
        std::move(name),
        [set](T& owner, const nlohmann::json& value, FieldReader& reader) {
            std::shared_ptr<Material> material;
            if (!ReadMaterial(value, material, reader))
                return false;
            (owner.*set)(std::move(material));
            return true;
        },
        [get](const T& owner) { return WriteMaterial((owner.*get)()); });
}

}  // namespace

void RegisterRenderComponents(ComponentRegistry& registry) {
    Material::Register(registry);
    SkyMaterial::Register(registry);
    PostProcessProfile::Register(registry);

    registry.AddComponent<Camera>("Camera", [](auto& camera) {
        camera.Field("fieldOfView", &Camera::fieldOfView)
            .Field("nearClipPlane", &Camera::nearClipPlane)
            .Field("farClipPlane", &Camera::farClipPlane)
            .Field("backgroundGradient", &Camera::backgroundGradient)
            .Field("lensShift", &Camera::lensShift);
        ColorField(camera, "backgroundColor", &Camera::backgroundColor);
        ColorField(camera, "backgroundTopColor", &Camera::backgroundTopColor);
    });

    registry.AddComponent<MeshRenderer>("MeshRenderer", [](auto& meshRenderer) {
        meshRenderer.Field("mesh", &MeshRenderer::mesh)
            .Field("castShadows", &MeshRenderer::castShadows)
            .Field("receiveShadows", &MeshRenderer::receiveShadows);
        // The file reads and writes the shared material, whereas the renderer draws with whatever
        // DrawnMaterial returns.
        MaterialField(meshRenderer, "material", &MeshRenderer::SharedMaterial,
                      &MeshRenderer::SetSharedMaterial);
    });

    registry.AddComponent<DirectionalLight>("DirectionalLight", [](auto& light) {
        // The frame builder turns shadows off altogether when shadowStrength is 0 or less, and
        // shadowDistance caps how far along the view the shadow map reaches.
        light.Field("intensity", &DirectionalLight::intensity)
            .Field("shadows", &DirectionalLight::shadows)
            .Field("shadowStrength", &DirectionalLight::shadowStrength)
            .Field("shadowSoftness", &DirectionalLight::shadowSoftness)
            .Field("shadowDistance", &DirectionalLight::shadowDistance);
        ColorField(light, "color", &DirectionalLight::color);
    });

    registry.AddComponent<SceneLighting>("SceneLighting", [](auto& lighting) {
        // fogMode counts only while fogEnabled is set, since the frame builder otherwise sends
        // mode 0.
        lighting.Field("ambientIntensity", &SceneLighting::ambientIntensity)
            .Field("fogEnabled", &SceneLighting::fogEnabled)
            .Field("fogMode", &SceneLighting::fogMode)
            .Field("fogDensity", &SceneLighting::fogDensity)
            .Field("fogStart", &SceneLighting::fogStart)
            .Field("fogEnd", &SceneLighting::fogEnd)
            .Field("postProcessing", &SceneLighting::postProcessing);
        // ReadMaterial writes straight into the public member, and a value of the wrong type
        // returns before touching it. Both kinds of material work here: the renderer draws a
        // SkyMaterial as a gradient and another material as one flat colour.
        lighting.CustomField(
            "skybox",
            [](SceneLighting& owner, const nlohmann::json& value, FieldReader& reader) {
                return ReadMaterial(value, owner.skybox, reader);
            },
            [](const SceneLighting& owner) { return WriteMaterial(owner.skybox); });
        ColorField(lighting, "shadowColor", &SceneLighting::shadowColor);
        ColorField(lighting, "ambientSkyColor", &SceneLighting::ambientSkyColor);
        ColorField(lighting, "ambientGroundColor", &SceneLighting::ambientGroundColor);
        ColorField(lighting, "fogColor", &SceneLighting::fogColor);
    });

    registry.AddComponent<TextMesh>("TextMesh", [](auto& text) {
        text.Field("text", &TextMesh::text)
            .Field("fontSize", &TextMesh::fontSize)
            .Field("anchor", &TextMesh::anchor)
            .Field("bold", &TextMesh::bold)
            .Field("lineSpacing", &TextMesh::lineSpacing);
        ColorField(text, "color", &TextMesh::color);
        MaterialField(text, "material", &TextMesh::FontMaterial, &TextMesh::SetFontMaterial);
    });

    registry.AddComponent<ScreenLabel>("ScreenLabel", [](auto& label) {
        // maxWidth and fontSize are scaled by the same layout factor, so a label wraps at the same
        // words on any screen size.
        label.Field("text", &ScreenLabel::text)
            .Field("anchor", &ScreenLabel::anchor)
            .Field("offset", &ScreenLabel::offset)
            .Field("fontSize", &ScreenLabel::fontSize)
            .Field("maxWidth", &ScreenLabel::maxWidth)
            .Field("bold", &ScreenLabel::bold)
            .Field("shadow", &ScreenLabel::shadow)
            .Field("sortOrder", &ScreenLabel::sortOrder);
        ColorField(label, "color", &ScreenLabel::color);
        MaterialField(label, "material", &ScreenLabel::FontMaterial, &ScreenLabel::SetFontMaterial);
    });

    registry.AddComponent<ScreenPanel>("ScreenPanel", [](auto& type) {
        type.Field("anchor", &ScreenPanel::anchor)
            .Field("offset", &ScreenPanel::offset)
            .Field("size", &ScreenPanel::size);
    });
    registry.AddComponent<ScreenButton>("ScreenButton", [](auto& button) {
        // A fontSize of 0 or less makes the label's size follow the button's height. cornerRadius
        // is a share of the shorter side and is clamped to 0..0.5 when drawn.
        button.Field("anchor", &ScreenButton::anchor)
            .Field("offset", &ScreenButton::offset)
            .Field("anchoredPosition", &ScreenButton::anchoredPosition)
            .Field("size", &ScreenButton::size)
            .Field("text", &ScreenButton::text)
            .Field("fontSize", &ScreenButton::fontSize)
            .Field("bold", &ScreenButton::bold)
            .Field("cornerRadius", &ScreenButton::cornerRadius)
            .Field("interactable", &ScreenButton::interactable)
            .Field("sortOrder", &ScreenButton::sortOrder);
        ColorField(button, "color", &ScreenButton::color);
        ColorField(button, "textColor", &ScreenButton::textColor);
        MaterialField(button, "material", &ScreenButton::ImageMaterial,
                      &ScreenButton::SetImageMaterial);
    });

    registry.AddComponent<ParticleSystem>("ParticleSystem", [](auto& particles) {
        // Size and colour run from their start to their end values over each particle's lifetime,
        // and additive chooses which of the two particle lists the system is drawn from.
        particles.Field("count", &ParticleSystem::count)
            .Field("lifetime", &ParticleSystem::lifetime)
            .Field("lifetimeVariation", &ParticleSystem::lifetimeVariation)
            .Field("speed", &ParticleSystem::speed)
            .Field("speedVariation", &ParticleSystem::speedVariation)
            .Field("spreadAngle", &ParticleSystem::spreadAngle)
            .Field("startSize", &ParticleSystem::startSize)
            .Field("endSize", &ParticleSystem::endSize)
            .Field("gravityScale", &ParticleSystem::gravityScale)
            .Field("drag", &ParticleSystem::drag)
            .Field("additive", &ParticleSystem::additive)
            .Field("playOnStart", &ParticleSystem::playOnStart)
            .Field("seed", &ParticleSystem::seed);
        ColorField(particles, "startColor", &ParticleSystem::startColor);
        ColorField(particles, "endColor", &ParticleSystem::endColor);
    });
}

}  // namespace engine
