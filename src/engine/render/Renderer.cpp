/*
 * Gathers the registered render components into a DrawList for each frame and hands it to the GPU.
 * Components join and leave through Add and Remove. FrameBuilder::Build walks those lists: it sets
 * up view, light, ambient, sky and post settings, culls meshes, groups them into batches, then
 * appends text, particles and screen items. With drawing off the same walk stops once mesh
 * visibility is known, so it needs no GL context. Render chooses between the two each frame.
 * StartGraphics or StartOffscreen must succeed before a frame can be drawn.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/Project.h"
#include "engine/core/Assert.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorRamp.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/ScreenButton.h"
#include "engine/render/ScreenLabel.h"
#include "engine/render/ScreenLayout.h"
#include "engine/render/SkyMaterial.h"
#include "engine/render/TextFit.h"
#include "engine/render/TextMesh.h"
#include "engine/render/gpu/DrawList.h"
#include "engine/render/gpu/FontAtlas.h"
#include "engine/render/gpu/GpuRenderer.h"
#include "engine/scene/Object.h"

namespace engine {
namespace {

// Density of the reference phone (2340 x 1080 on a 6.4 inch screen), dots per inch.
constexpr float kReferencePhoneDpi = 400.0f;
// How far behind the view the shadow map reaches towards the light for casters, world units.
constexpr float kShadowCasterReach = 80.0f;
// The background drawn when no camera is tagged "MainCamera".
constexpr glm::vec3 kNoCameraColor{0.12f, 0.13f, 0.16f};
// The share of a screen button's width and height its label may take.
constexpr glm::vec2 kButtonTextRoom{0.82f, 0.72f};

// Approximates the sRGB curve with a power of 2.2, so 0.5 becomes about 0.218. Negative channels
// are raised to 0 first because pow is undefined for them. There is no upper limit: 2 becomes
// about 4.59.
glm::vec3 ToLinear(glm::vec3 srgb) {
    return glm::pow(glm::max(srgb, glm::vec3(0.0f)), glm::vec3(2.2f));
}

// Emission may be brighter than 1: the brightest channel above 1 scales the light, so an intense
// orange stays orange instead of turning white.
glm::vec3 EmissionToLinear(glm::vec3 srgb) {
    // The 1 in the list keeps ordinary colours unscaled and prevents a division by zero for black.
    // For (2, 1, 0) the intensity is 2, the scaled colour (1, 0.5, 0) becomes (1, 0.218, 0) in
    // linear light, and the result is about (2, 0.435, 0).
    float intensity = std::max({srgb.x, srgb.y, srgb.z, 1.0f});
    return ToLinear(srgb / intensity) * intensity;
}

// Appends in joining order. FirstActive and MainCamera depend on that order to decide which of
// several active components wins.
template <class T>
void AddJoined(std::vector<T*>& list, T& item) {
    // A component's RendererSlot joins once: looking through the list for it again would make
    // a level's load cost the square of its meshes.
    QT_ASSERT(std::find(list.begin(), list.end(), &item) == list.end(),
              "a component joined the renderer twice");
    list.push_back(&item);
}

// Erasing keeps the order of the remaining items, so the choice of the first active one is not
// disturbed. An item that is not in the list is ignored.
template <class T>
void RemoveItem(std::vector<T*>& list, T& item) {
    auto it = std::find(list.begin(), list.end(), &item);
    if (it != list.end())
        list.erase(it);
}

// Returns the earliest joined item that is active, or null. Callers handle null: no light means
// black light, and no SceneLighting means the builder's default one.
template <class T>
T* FirstActive(const std::vector<T*>& list) {
    for (T* item : list)
        if (item->IsActiveAndEnabled())
            return item;
    return nullptr;
}

// The six planes of a view-projection matrix, pointing inward, normalised.
struct Frustum {
    glm::vec4 planes[6];

    // A point is inside the clip volume when -w <= x <= w, and likewise for y and z, so adding or
    // subtracting a row from row 3 gives a plane that is positive on the inner side. The lambda
    // swaps the indices because glm stores columns first.
    explicit Frustum(const glm::mat4& m) {
        auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        planes[0] = row(3) + row(0);
        planes[1] = row(3) - row(0);
        planes[2] = row(3) + row(1);
        planes[3] = row(3) - row(1);
        planes[4] = row(3) + row(2);
        planes[5] = row(3) - row(2);
        // Dividing by the length of the normal makes the plane's result a distance in world units,
        // which Touches can compare with a radius.
        for (glm::vec4& plane : planes)
            plane /= glm::length(glm::vec3(plane));
    }

    // Rejects a sphere only when it lies wholly behind one plane. With radius 1, a centre 0.5
    // behind a plane is kept and one 1.5 behind is dropped. Near the frustum's corners a sphere
    // may pass although none of it is in view, which costs a draw but loses nothing.
    bool Touches(const glm::vec3& center, float radius) const {
        for (const glm::vec4& plane : planes)
            if (glm::dot(glm::vec3(plane), center) + plane.w < -radius)
                return false;
        return true;
    }
};

// Corners must run bottom left, bottom right, top right, top left, to match the texture
// coordinates assigned here. The quad becomes two triangles sharing the diagonal from the first
// corner to the third.
void PushQuad(std::vector<SpriteVertex>& out, const glm::vec3 corners[4], glm::vec2 uvMin,
              glm::vec2 uvMax, const glm::vec4& color, const glm::vec4& extra) {
    SpriteVertex a{corners[0], {uvMin.x, uvMin.y}, color, extra};
    SpriteVertex b{corners[1], {uvMax.x, uvMin.y}, color, extra};
    SpriteVertex c{corners[2], {uvMax.x, uvMax.y}, color, extra};
    SpriteVertex d{corners[3], {uvMin.x, uvMax.y}, color, extra};
    out.insert(out.end(), {a, b, c, a, c, d});
}

// The two lower vertices take bottomColor and the two upper ones topColor, which blends into a
// vertical gradient. The uv values are glyph coordinates for text and pixel offsets from the
// centre for button panels. The callers pass kind 0 for text, 1 for a panel and 2 for a panel's
// shadow.
void PushScreenQuad(std::vector<ScreenVertex>& out, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin,
                    glm::vec2 uvMax, const glm::vec4& bottomColor, const glm::vec4& topColor,
                    const glm::vec4& shape, float kind) {
    ScreenVertex a{min, uvMin, bottomColor, shape, kind};
    ScreenVertex b{{max.x, min.y}, {uvMax.x, uvMin.y}, bottomColor, shape, kind};
    ScreenVertex c{max, uvMax, topColor, shape, kind};
    ScreenVertex d{{min.x, max.y}, {uvMin.x, uvMax.y}, topColor, shape, kind};
    out.insert(out.end(), {a, b, c, a, c, d});
}

}  // namespace

// Holds the GPU state between a successful start and StopGraphics. Members are destroyed in
// reverse order, so the offscreen context, declared first, outlives the GpuRenderer that works in
// it. It stays null when StartGraphics is called directly.
struct Renderer::Graphics {
    std::unique_ptr<OffscreenContext> offscreen;
    GpuRenderer gpu;
    bool present = false;
};

// Turns the registered components into a DrawList, reusing its buffers frame after frame.
struct Renderer::FrameBuilder {
    // A transparent mesh, held back with its depth along the view, because these must be sorted
    // across mesh types before they are batched.
    struct Blended {
        float depth;
        PrimitiveMesh mesh;
        InstanceData data;
    };
    // Exactly one of button and label is set. Keeping both kinds in one list lets a label be
    // sorted between two buttons.
    struct ScreenItem {
        int order;
        uint64_t sequence;
        ScreenButton* button;
        ScreenLabel* label;
    };

    // Serves measuring as well as drawing, so ButtonTextPixels can use it outside a frame.
    FontAtlas atlas;
    DrawList list;
    SceneLighting defaultLighting;
    std::vector<InstanceData> opaque[kPrimitiveMeshCount];
    std::vector<InstanceData> casters[kPrimitiveMeshCount];
    std::vector<Blended> blended;
    std::vector<FontAtlas::Quad> quads;
    std::vector<ScreenItem> screenItems;

    // The main camera's placement for this frame.
    struct FrameView {
        float aspect = 1.0f;
        glm::vec3 cameraPosition{0.0f};
        glm::quat cameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 cameraForward{0.0f, 0.0f, 1.0f};
    };
    // The box, in the light's view space, that shadow casters must touch.
    struct ShadowVolume {
        // When false, the box below is left at its defaults and must not be tested;
        // CollectRenderers checks this flag before calling Reaches.
        bool enabled = false;
        glm::mat4 lightView{1.0f};
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};

        bool Reaches(const glm::vec3& center, float radius) const;
    };

    void Build(Renderer& renderer, bool drawing);
    FrameView SetUpView(const Camera& camera, glm::vec2 screen);
    ShadowVolume SetUpLight(const DirectionalLight* light, const Camera& camera,
                            const FrameView& view);
    void SetUpAmbient(const Renderer& renderer, const Camera& camera);
    // Visibility of every renderer; when drawing, its instance in the buckets of its passes.
    void CollectRenderers(Renderer& renderer, const FrameView& view, const ShadowVolume& shadow,
                          bool drawing);
    InstanceData Instance(const glm::mat4& model, const Material& material, bool receiveShadows);
    // The ramp's code for an instance: its row in the frame's ramps (added when new) and flags.
    float RampCode(const std::shared_ptr<ColorRamp>& ramp);
    void SetUpSky(const SceneLighting& lighting);
    void SetUpPost(const Renderer& renderer, const SceneLighting& lighting);
    void AppendBuckets(std::vector<InstanceData> (&buckets)[kPrimitiveMeshCount],
                       std::vector<MeshBatch>& batches);
    void AppendBatches();
    void AddText(TextMesh& text);
    void AddParticles(const ParticleSystem& system, const glm::vec3& right, const glm::vec3& up);
    void AddScreenItems(Renderer& renderer);
    void AddButton(const ScreenButton& button, const ScreenLayout& layout);
    void AddLabel(const ScreenLabel& label, const ScreenLayout& layout);
    void AddScreenText(std::string_view text, bool bold, Anchor anchor, glm::vec2 point,
                       float linePixels, const glm::vec4& color, float softness);
    // The size of `text` in line heights, in the font the screen draws.
    glm::vec2 Measure(std::string_view text, bool bold);
    // A button's label as drawn: its line height and its size in pixels.
    struct ButtonText {
        float linePixels;
        glm::vec2 pixels;
    };
    ButtonText FitButtonText(const ScreenButton& button, const PixelRect& rect, float scale);

    // Scratch space for Measure, kept apart from quads so that a measurement cannot overwrite a
    // layout held there.
    std::vector<FontAtlas::Quad> measureQuads;
};

// The order of the steps matters. CollectRenderers needs the view projection from SetUpView and
// the volume from SetUpLight, and AppendBatches needs the buckets that CollectRenderers fills.
void Renderer::FrameBuilder::Build(Renderer& renderer, bool drawing) {
    renderer.stats_ = Stats();
    list.Clear();
    // SetUpSky and SetUpPost return early when there is nothing to set, so the switched-off state
    // has to be put in place beforehand.
    list.post = PostSettings();
    list.skyMode = 0;
    Camera* camera = renderer.MainCamera();
    if (!camera) {
        // With no camera nothing in the world is seen, and flags from an earlier frame would say
        // otherwise unless cleared. Buttons and labels need no camera and are still drawn.
        for (MeshRenderer* meshRenderer : renderer.meshRenderers_)
            meshRenderer->visible_ = false;
        list.backgroundBottom = list.backgroundTop = kNoCameraColor;
        if (drawing)
            AddScreenItems(renderer);
        return;
    }
    FrameView view = SetUpView(*camera, glm::vec2(renderer.screenSize_));
    // A visibility pass passes on no light, which gives a disabled shadow volume and spares the
    // work of fitting one.
    DirectionalLight* light = drawing ? FirstActive(renderer.lights_) : nullptr;
    ShadowVolume shadow = SetUpLight(light, *camera, view);
    SetUpAmbient(renderer, *camera);
    CollectRenderers(renderer, view, shadow, drawing);
    if (!drawing)
        return;
    AppendBatches();
    for (TextMesh* text : renderer.texts_)
        if (text->IsActiveAndEnabled())
            AddText(*text);
    // The camera's own axes in world space, so that particle quads built from them face the view.
    glm::vec3 right = view.cameraRotation * glm::vec3(1, 0, 0);
    glm::vec3 up = view.cameraRotation * glm::vec3(0, 1, 0);
    for (ParticleSystem* system : renderer.particleSystems_)
        if (system->IsActiveAndEnabled())
            AddParticles(*system, right, up);
    AddScreenItems(renderer);
}

Renderer::FrameBuilder::FrameView Renderer::FrameBuilder::SetUpView(const Camera& camera,
                                                                    glm::vec2 screen) {
    FrameView view;
    // The height is held to at least 1 to avoid dividing by zero.
    view.aspect = screen.x / std::max(screen.y, 1.0f);
    list.viewProjection = camera.ProjectionMatrix(view.aspect) * camera.ViewMatrix();
    const Transform& cameraTransform = camera.GetTransform();
    view.cameraPosition = cameraTransform.Position();
    view.cameraRotation = cameraTransform.Rotation();
    view.cameraForward = view.cameraRotation * glm::vec3(0, 0, 1);
    list.cameraPosition = view.cameraPosition;
    return view;
}

// Writes the light's part of the draw list and returns the box used to pick shadow casters.
// Without a light the light colour is black, and without shadows the function returns early with
// the volume disabled.
Renderer::FrameBuilder::ShadowVolume Renderer::FrameBuilder::SetUpLight(
    const DirectionalLight* light, const Camera& camera, const FrameView& view) {
    ShadowVolume shadow;
    if (light) {
        list.lightDirection = light->Direction();
        list.lightColor = ToLinear(glm::vec3(light->color)) * light->intensity;
    } else {
        list.lightColor = glm::vec3(0.0f);
    }
    shadow.enabled =
        light && light->shadows != DirectionalLight::Shadows::None && light->shadowStrength > 0.0f;
    if (!shadow.enabled)
        return shadow;
    // Only the light's rotation is undone, with no translation, because a directional light has no
    // meaningful position. In the resulting space z runs along the light.
    shadow.lightView = glm::inverse(glm::mat4_cast(light->GetTransform().Rotation()));
    // At depth d the view is tanHalf * d high on each side of its axis. With a 60 degree field of
    // view and a depth of 10 that is about 5.77, and at aspect 2 the half width is about 11.5.
    float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    // The far end is capped by shadowDistance, so the map's fixed number of texels is spent on the
    // nearer part of the view.
    float depths[2] = {camera.nearClipPlane, std::min(camera.farClipPlane, light->shadowDistance)};
    bool first = true;
    for (float depth : depths) {
        for (float x : {-1.0f, 1.0f}) {
            for (float y : {-1.0f, 1.0f}) {
                // The frustum's corners, off centre when the lens is shifted.
                glm::vec2 ndc = glm::vec2(x, y) - camera.lensShift * 2.0f;
                glm::vec3 corner =
                    view.cameraPosition +
                    view.cameraRotation * glm::vec3(ndc.x * tanHalf * view.aspect * depth,
                                                    ndc.y * tanHalf * depth, depth);
                glm::vec3 inLight = glm::vec3(shadow.lightView * glm::vec4(corner, 1.0f));
                // The first corner seeds both bounds. Starting from their zero defaults would
                // stretch the box to include the world origin.
                shadow.min = first ? inLight : glm::min(shadow.min, inLight);
                shadow.max = first ? inLight : glm::max(shadow.max, inLight);
                first = false;
            }
        }
    }
    // Only the side towards the light is extended: an object there may be out of view and still
    // throw its shadow into it, while one beyond the far side cannot.
    shadow.min.z -= kShadowCasterReach;
    // Whole texels only, so the shadow edges do not crawl as the camera follows.
    float texel = std::max(shadow.max.x - shadow.min.x, shadow.max.y - shadow.min.y) /
                  GpuRenderer::kShadowMapSize;
    // Keeps a collapsed box from giving a texel size of zero, which is divided by below.
    texel = std::max(texel, 1e-4f);
    // With a texel of 0.1, a left edge at 3.27 snaps to 3.2. The upper corner is then rebuilt as
    // exactly one map width from the lower one, making the box square. Depth is not snapped, as it
    // does not affect where texels fall.
    shadow.min = glm::vec3(glm::floor(glm::vec2(shadow.min) / texel) * texel, shadow.min.z);
    shadow.max = glm::vec3(shadow.min.x + texel * GpuRenderer::kShadowMapSize,
                           shadow.min.y + texel * GpuRenderer::kShadowMapSize, shadow.max.z);
    glm::mat4 lightProjection = glm::orthoLH_NO(shadow.min.x, shadow.max.x, shadow.min.y,
                                                shadow.max.y, shadow.min.z, shadow.max.z);
    list.lightViewProjection = lightProjection * shadow.lightView;
    list.shadowMode = light->shadows == DirectionalLight::Shadows::Soft ? 2 : 1;
    list.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
    // Turns softness from world units into texels: 0.2 with a texel of 0.05 gives a radius of 4.
    // The result is held to 1..12 texels.
    list.shadowRadiusTexels = std::clamp(light->shadowSoftness / texel, 1.0f, 12.0f);
    // Grows with the texel size, because a coarser map needs a larger offset to keep surfaces from
    // shadowing themselves.
    list.shadowNormalOffset = texel * 1.5f;
    return shadow;
}

// Tests the sphere's extent on each axis separately. A sphere just off a corner of the box may
// pass without touching it, which costs an extra caster but drops no needed one.
bool Renderer::FrameBuilder::ShadowVolume::Reaches(const glm::vec3& center, float radius) const {
    glm::vec3 inLight = glm::vec3(lightView * glm::vec4(center, 1.0f));
    return inLight.x + radius >= min.x && inLight.x - radius <= max.x &&
           inLight.y + radius >= min.y && inLight.y - radius <= max.y &&
           inLight.z - radius <= max.z && inLight.z + radius >= min.z;
}

void Renderer::FrameBuilder::SetUpAmbient(const Renderer& renderer, const Camera& camera) {
    const SceneLighting* lighting = FirstActive(renderer.lightings_);
    if (!lighting)
        lighting = &defaultLighting;
    list.ambientSky = ToLinear(glm::vec3(lighting->ambientSkyColor)) * lighting->ambientIntensity;
    list.ambientGround =
        ToLinear(glm::vec3(lighting->ambientGroundColor)) * lighting->ambientIntensity;
    // The mode travels as the enum's integer value, with 0 sent when fog is off, so reordering the
    // enum changes what the GPU side receives.
    list.fogMode = lighting->fogEnabled ? static_cast<int>(lighting->fogMode) : 0;
    list.fogColor = ToLinear(glm::vec3(lighting->fogColor));
    list.fogParams = {lighting->fogStart, lighting->fogEnd, lighting->fogDensity};
    list.shadowColor = ToLinear(glm::vec3(lighting->shadowColor));
    // The background colours are passed on as stored, without the ToLinear step that ambient, fog
    // and shadow colours go through. With the gradient off, both ends get the same colour.
    list.backgroundBottom = glm::vec3(camera.backgroundColor);
    list.backgroundTop =
        camera.backgroundGradient ? glm::vec3(camera.backgroundTopColor) : list.backgroundBottom;
    SetUpSky(*lighting);
    SetUpPost(renderer, *lighting);
}

void Renderer::FrameBuilder::SetUpSky(const SceneLighting& lighting) {
    const Material* sky = lighting.skybox.get();
    if (!sky)
        return;
    list.skyMode = 1;
    if (const auto* gradient = dynamic_cast<const SkyMaterial*>(sky)) {
        list.skyTop = glm::vec3(gradient->topColor);
        list.skyHorizon = glm::vec3(gradient->horizonColor);
        list.skyBottom = glm::vec3(gradient->bottomColor);
        // Packs horizon height, horizon width, sun size and star amount into x, y, z and w. Sizes
        // are kept from going negative and stars are held to 0..1.
        list.skyShape = {gradient->horizonHeight, std::max(gradient->horizonWidth, 0.0f),
                         std::max(gradient->sunSize, 0.0f),
                         std::clamp(gradient->stars, 0.0f, 1.0f)};
        list.sunColor =
            glm::vec4(glm::vec3(gradient->sunColor), std::clamp(gradient->sunColor.w, 0.0f, 1.0f));
        list.sunPosition = gradient->sunPosition;
        return;
    }
    // A plain material: its colour everywhere.
    list.skyTop = list.skyHorizon = list.skyBottom = glm::vec3(sky->color);
    // With three equal colours the horizon's position makes no difference, and zero sun size, zero
    // stars and a clear sun colour add nothing on top.
    list.skyShape = {0.5f, 0.0f, 0.0f, 0.0f};
    list.sunColor = glm::vec4(0.0f);
}

void Renderer::FrameBuilder::SetUpPost(const Renderer& renderer, const SceneLighting& lighting) {
    const PostProcessProfile* profile = lighting.postProcessing.get();
    // Returning here leaves the default settings that Build has just put in place. The renderer's
    // own switch overrides any profile.
    if (!renderer.postProcessing_ || !profile || !profile->AnyEffect())
        return;
    PostSettings& post = list.post;
    post.enabled = true;
    if (profile->toneMapping) {
        post.toneMapper = profile->toneMapper == PostProcessProfile::ToneMapper::Filmic ? 2 : 1;
        // Exposure and the colour filter are folded into one multiplier: one stop with a white
        // filter gives 2 in each channel. It is set only with tone mapping on, so neither setting
        // has an effect without it.
        post.exposure = ToLinear(glm::vec3(profile->colorFilter)) * std::exp2(profile->exposure);
    }
    // An intensity of 0 counts as switched off, as it does for the vignette below.
    post.bloom = profile->bloom && profile->bloomIntensity > 0.0f;
    post.bloomIntensity = std::max(profile->bloomIntensity, 0.0f);
    // Maps the radius 0..1 onto 0.35..1, so the default 0.6 becomes 0.74 and even a radius of 0
    // keeps some spread.
    post.bloomSpread = 0.35f + 0.65f * std::clamp(profile->bloomRadius, 0.0f, 1.0f);
    post.bloomThreshold = std::max(profile->bloomThreshold, 0.0f);
    post.grade = profile->colorGrade;
    post.contrast = std::max(profile->contrast, 0.0f);
    post.saturation = std::max(profile->saturation, 0.0f);
    post.shadowTint = glm::clamp(glm::vec3(profile->shadowTint), 0.0f, 1.0f);
    post.vignette = profile->vignette && profile->vignetteIntensity > 0.0f;
    post.vignetteIntensity = std::clamp(profile->vignetteIntensity, 0.0f, 1.0f);
    post.vignetteSmoothness = std::clamp(profile->vignetteSmoothness, 0.0f, 1.0f);
    post.vignetteColor = glm::vec3(profile->vignetteColor);
}

void Renderer::FrameBuilder::CollectRenderers(Renderer& renderer, const FrameView& view,
                                              const ShadowVolume& shadow, bool drawing) {
    // Clearing keeps the buffers' capacity, so later frames can refill them without allocating
    // again.
    for (auto& bucket : opaque)
        bucket.clear();
    for (auto& bucket : casters)
        bucket.clear();
    blended.clear();
    Stats& stats = renderer.stats_;
    Frustum frustum(list.viewProjection);
    const Material* fallback = renderer.fallbackMaterial_.get();
    for (MeshRenderer* meshRenderer : renderer.meshRenderers_) {
        if (!meshRenderer->IsActiveAndEnabled()) {
            meshRenderer->visible_ = false;
            continue;
        }
        ++stats.renderers;
        const glm::mat4& model = meshRenderer->GetTransform().LocalToWorld();
        glm::vec3 center(model[3]);
        // The longest of the model matrix's three axis columns is its largest scale. The bounding
        // sphere must enclose a stretched mesh, so a scale of (1, 3, 1) triples the radius.
        // Comparing squared lengths needs a single square root.
        float scale = std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                                          glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                                          glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
        float radius = MeshData::PrimitiveRadius(meshRenderer->mesh) * scale;
        bool visible = frustum.Touches(center, radius);
        meshRenderer->visible_ = visible;
        if (visible)
            ++stats.visibleRenderers;
        if (!drawing)
            continue;

        const Material* material = meshRenderer->DrawnMaterial();
        if (!material)
            material = fallback;
        bool transparent = material->IsTransparent();
        // Being out of view does not rule a mesh out as a caster, since its shadow may still fall
        // into view. Transparent materials cast none.
        bool casts = shadow.enabled && meshRenderer->castShadows && !transparent &&
                     shadow.Reaches(center, radius);
        if (!visible && !casts)
            continue;
        // Built once and copied, because a visible caster goes into both a shadow bucket and a
        // view list.
        InstanceData data = Instance(model, *material, meshRenderer->receiveShadows);
        int mesh = static_cast<int>(meshRenderer->mesh);
        if (casts)
            casters[mesh].push_back(data);
        if (!visible)
            continue;
        if (transparent) {
            // Depth is measured along the camera's forward axis to the mesh's centre, not as the
            // straight-line distance.
            blended.push_back({glm::dot(center - view.cameraPosition, view.cameraForward),
                               meshRenderer->mesh, data});
        } else {
            opaque[mesh].push_back(data);
        }
    }
}

// Packs a ramp into one float as (row + 1) * 4 + flags, with 0 meaning no ramp; the added 1 keeps
// the first row distinct from that. Row 2 with both flags set gives 3 * 4 + 3 = 15.
float Renderer::FrameBuilder::RampCode(const std::shared_ptr<ColorRamp>& ramp) {
    if (!ramp || ramp->IsEmpty())
        return 0.0f;
    // Ramps are matched by pointer, so materials sharing one ramp also share its row.
    auto found = std::find(list.ramps.begin(), list.ramps.end(), ramp);
    if (found == list.ramps.end()) {
        // Once the table is full, further ramps are dropped and their instances are coded as
        // having none.
        if (list.ramps.size() >= static_cast<size_t>(GpuRenderer::kMaxRamps))
            return 0.0f;
        found = list.ramps.insert(list.ramps.end(), ramp);
    }
    int row = static_cast<int>(found - list.ramps.begin());
    // Flag 1 marks a ramp chosen by upward facing, and flag 2 marks one that leaves the shading in
    // place.
    int flags = (ramp->ByUpwardFacing() ? 1 : 0) + (ramp->ReplacesShading() ? 0 : 2);
    return static_cast<float>((row + 1) * 4 + flags);
}

InstanceData Renderer::FrameBuilder::Instance(const glm::mat4& model, const Material& material,
                                              bool receiveShadows) {
    InstanceData data;
    data.model = model;
    // Only the colour channels are converted; alpha is coverage rather than light and passes
    // through unchanged.
    data.color = glm::vec4(ToLinear(glm::vec3(material.color)), material.color.w);
    data.emission = material.EmissionEnabled()
                        ? glm::vec4(EmissionToLinear(glm::vec3(material.emissionColor)), 0.0f)
                        : glm::vec4(0.0f);
    // The fourth emission channel carries no light, so the ramp code travels there. This must
    // follow the assignment above, which sets that channel to 0.
    data.emission.w = RampCode(material.ramp);
    // Holds smoothness, the receive-shadows flag, the unlit flag and the bevel, in that order,
    // with a negative bevel raised to 0.
    data.params = {material.smoothness, receiveShadows ? 1.0f : 0.0f, material.unlit ? 1.0f : 0.0f,
                   std::max(material.bevel, 0.0f)};
    return data;
}

void Renderer::FrameBuilder::AppendBuckets(
    std::vector<InstanceData> (&buckets)[kPrimitiveMeshCount], std::vector<MeshBatch>& batches) {
    for (int mesh = 0; mesh < kPrimitiveMeshCount; ++mesh) {
        if (buckets[mesh].empty())
            continue;
        // The batch must be recorded before the insert, because the current size is its first
        // instance. With 10 instances already stored, a bucket of 3 cubes becomes a batch starting
        // at 10 with a count of 3.
        batches.push_back({static_cast<PrimitiveMesh>(mesh),
                           static_cast<uint32_t>(list.instances.size()),
                           static_cast<uint32_t>(buckets[mesh].size())});
        list.instances.insert(list.instances.end(), buckets[mesh].begin(), buckets[mesh].end());
    }
}

void Renderer::FrameBuilder::AppendBatches() {
    AppendBuckets(opaque, list.opaque);
    AppendBuckets(casters, list.shadowCasters);
    // The farthest go first so that nearer surfaces blend over them. A stable sort keeps equal
    // depths in joining order, so they do not swap from frame to frame.
    std::stable_sort(blended.begin(), blended.end(),
                     [](const Blended& a, const Blended& b) { return a.depth > b.depth; });
    for (const Blended& item : blended) {
        // Neighbours in depth order that share a mesh go out as one draw.
        if (list.transparent.empty() || list.transparent.back().mesh != item.mesh) {
            // Starts an empty batch that the lines below count up. The order sphere, sphere, cube,
            // sphere gives batches of 2, 1 and 1; joining the last sphere to the first two would
            // break the depth order.
            list.transparent.push_back(
                {item.mesh, static_cast<uint32_t>(list.instances.size()), 0u});
        }
        list.instances.push_back(item.data);
        ++list.transparent.back().count;
    }
}

void Renderer::FrameBuilder::AddText(TextMesh& text) {
    if (text.text.empty() || text.fontSize <= 0.0f)
        return;
    quads.clear();
    bool fontLoaded = atlas.Layout(text.text, text.bold, text.anchor, text.lineSpacing, quads);
    // Text whose font did not load is drawn in opaque magenta so that it is noticed.
    glm::vec4 shown = fontLoaded ? text.DrawnColor() : glm::vec4(1.0f, 0.0f, 1.0f, 1.0f);
    glm::vec4 color(ToLinear(glm::vec3(shown)), shown.w);
    // The first value tells the kinds of sprite apart: 0 for glyphs, 1 for particles and 2 for
    // text without its font.
    glm::vec4 extra(fontLoaded ? 0.0f : 2.0f, 0.0f, 0.0f, 0.0f);
    const glm::mat4& model = text.GetTransform().LocalToWorld();
    for (const FontAtlas::Quad& quad : quads) {
        // Glyph quads are laid out in line heights, so fontSize turns them into local units before
        // the model matrix places them in the world.
        glm::vec2 min = quad.min * text.fontSize;
        glm::vec2 max = quad.max * text.fontSize;
        glm::vec3 corners[4] = {glm::vec3(model * glm::vec4(min.x, min.y, 0.0f, 1.0f)),
                                glm::vec3(model * glm::vec4(max.x, min.y, 0.0f, 1.0f)),
                                glm::vec3(model * glm::vec4(max.x, max.y, 0.0f, 1.0f)),
                                glm::vec3(model * glm::vec4(min.x, max.y, 0.0f, 1.0f))};
        PushQuad(list.worldText, corners, quad.uvMin, quad.uvMax, color, extra);
    }
}

void Renderer::FrameBuilder::AddParticles(const ParticleSystem& system, const glm::vec3& right,
                                          const glm::vec3& up) {
    std::vector<SpriteVertex>& out =
        system.additive ? list.additiveParticles : list.blendedParticles;
    glm::vec4 extra(1.0f, 0.0f, 0.0f, 0.0f);
    for (const ParticleSystem::Particle& particle : system.Particles()) {
        // The clamp holds a particle that has outlived its lifetime at its end size and colour.
        float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
        // Half the width of the quad: from size 0.4 to 0 at mid-life with a scale of 1 the
        // particle is 0.2 wide, giving 0.1.
        float half = glm::mix(system.startSize, system.endSize, t) * particle.sizeScale * 0.5f;
        // The two colours are mixed as stored and only then converted to linear light, so mid-life
        // colours are blended in the stored space.
        glm::vec4 shown = glm::mix(system.startColor, system.endColor, t);
        glm::vec4 color(ToLinear(glm::vec3(shown)), std::clamp(shown.w, 0.0f, 1.0f));
        glm::vec3 r = right * half;
        glm::vec3 u = up * half;
        glm::vec3 corners[4] = {particle.position - r - u, particle.position + r - u,
                                particle.position + r + u, particle.position - r + u};
        PushQuad(out, corners, {0.0f, 0.0f}, {1.0f, 1.0f}, color, extra);
    }
}

void Renderer::FrameBuilder::AddScreenItems(Renderer& renderer) {
    screenItems.clear();
    for (ScreenButton* button : renderer.buttons_)
        if (button->IsActiveAndEnabled())
            screenItems.push_back(
                {button->sortOrder, button->GetObject().Sequence(), button, nullptr});
    for (ScreenLabel* label : renderer.labels_)
        if (label->IsActiveAndEnabled())
            screenItems.push_back(
                {label->sortOrder, label->GetObject().Sequence(), nullptr, label});
    if (screenItems.empty())
        return;
    // Lower orders are drawn first and end up underneath, with the object's sequence breaking
    // ties. When one object has both a button and a label of equal order, the stable sort keeps
    // the button below, since buttons were added first.
    std::stable_sort(screenItems.begin(), screenItems.end(),
                     [](const ScreenItem& a, const ScreenItem& b) {
                         return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
                     });
    glm::vec2 reference(2340.0f, 1080.0f);
    if (EngineContext::Exists())
        reference = EngineContext::Get().GetProject().ReferenceScreen();
    ScreenLayout layout(renderer.screenSize_, reference, renderer.Dpi());
    for (const ScreenItem& item : screenItems) {
        if (item.button)
            AddButton(*item.button, layout);
        if (item.label)
            AddLabel(*item.label, layout);
    }
}

// Draws text in pixels, with the anchor deciding which part of the text block sits at point.
// softness travels in the first shape value. If the font is missing the text turns magenta but
// keeps its alpha, so fading still works.
void Renderer::FrameBuilder::AddScreenText(std::string_view text, bool bold, Anchor anchor,
                                           glm::vec2 point, float linePixels,
                                           const glm::vec4& color, float softness) {
    quads.clear();
    bool fontLoaded = atlas.Layout(text, bold, anchor, 1.0f, quads);
    glm::vec4 shown = fontLoaded ? color : glm::vec4(1.0f, 0.0f, 1.0f, color.w);
    for (const FontAtlas::Quad& quad : quads)
        PushScreenQuad(list.screen, point + quad.min * linePixels, point + quad.max * linePixels,
                       quad.uvMin, quad.uvMax, shown, shown, glm::vec4(softness, 0, 0, 0), 0.0f);
}

void Renderer::FrameBuilder::AddButton(const ScreenButton& button, const ScreenLayout& layout) {
    PixelRect rect = button.RectIn(layout);
    float scale = layout.Scale();
    bool pressed = button.PressedLook();
    glm::vec4 color = button.DrawnColor();
    glm::vec2 min = rect.Min();
    glm::vec2 max = rect.Max();
    // Pressed: the panel sinks a little and darkens, and its shadow tightens.
    float sink = pressed ? 4.0f * scale : 0.0f;
    // Both edges move by the same amount, so the panel shifts down without changing size; y points
    // up here.
    min.y -= sink;
    max.y -= sink;
    glm::vec2 half = (max - min) * 0.5f;
    // A 200 by 80 pixel button with cornerRadius 0.25 gets a radius of 20 pixels. At 0.5 the
    // shorter sides become half circles.
    float radius = std::clamp(button.cornerRadius, 0.0f, 0.5f) * std::min(rect.width, rect.height);

    // The extra pixel keeps some blur at very small scales. At scale 1 the blur is 15 pixels, or 7
    // when pressed.
    float blur = (pressed ? 6.0f : 14.0f) * scale + 1.0f;
    float drop = (pressed ? 3.0f : 9.0f) * scale;
    // The shadow's quad grows by the blur on each side to leave room for the fade, and its uv
    // range grows with it, so each point still carries its pixel offset from the shadow's centre.
    // It is pushed before the panel so that the panel covers it.
    glm::vec2 shadowMin = min - glm::vec2(blur) - glm::vec2(0.0f, drop);
    glm::vec2 shadowMax = max + glm::vec2(blur) - glm::vec2(0.0f, drop);
    glm::vec4 shadowColor(0.05f, 0.07f, 0.12f, 0.32f * color.w);
    PushScreenQuad(list.screen, shadowMin, shadowMax, -half - glm::vec2(blur),
                   half + glm::vec2(blur), shadowColor, shadowColor, glm::vec4(half, radius, blur),
                   2.0f);

    glm::vec3 base = glm::vec3(color) * (pressed ? 0.86f : 1.0f);
    // A slightly lighter top and darker bottom give the panel its gradient. The top is capped at 1
    // because a bright base would exceed it.
    glm::vec4 top(glm::min(base * 1.04f + 0.02f, glm::vec3(1.0f)), color.w);
    glm::vec4 bottom(base * 0.93f, color.w);
    PushScreenQuad(list.screen, min, max, -half, half, bottom, top, glm::vec4(half, radius, 0.0f),
                   1.0f);

    if (!button.text.empty()) {
        ButtonText fitted = FitButtonText(button, rect, scale);
        glm::vec4 textColor = button.textColor;
        if (!button.interactable)
            textColor.w *= 0.5f;
        // The line box sits a little low for capitals and symbols; lift it to look centred.
        glm::vec2 center = (min + max) * 0.5f + glm::vec2(0.0f, fitted.linePixels * 0.04f);
        AddScreenText(button.text, button.bold, Anchor::Center, center, fitted.linePixels,
                      textColor, 0.0f);
    }
}

// Returns a size in line heights, so one measurement holds at any pixel size once multiplied by
// the line height. The glyphs laid out on the way are not drawn.
glm::vec2 Renderer::FrameBuilder::Measure(std::string_view text, bool bold) {
    measureQuads.clear();
    glm::vec2 size(0.0f);
    atlas.Layout(text, bold, Anchor::Center, 1.0f, measureQuads, &size);
    return size;
}

// Used by both AddButton and ButtonTextPixels, so the size reported to callers is the size drawn.
Renderer::FrameBuilder::ButtonText Renderer::FrameBuilder::FitButtonText(const ScreenButton& button,
                                                                         const PixelRect& rect,
                                                                         float scale) {
    // A fontSize above 0 is scaled with the screen; otherwise the line height starts at 46 percent
    // of the button's height, or 46 pixels for a button 100 pixels high.
    float wanted = button.fontSize > 0.0f ? button.fontSize * scale : rect.height * 0.46f;
    glm::vec2 size = Measure(button.text, button.bold);
    // Room inside the rounded corners, so no letter touches the edge at any screen size.
    glm::vec2 room(rect.width * kButtonTextRoom.x, rect.height * kButtonTextRoom.y);
    float linePixels = TextFit::Shrink(size, wanted, room);
    return {linePixels, size * linePixels};
}

void Renderer::FrameBuilder::AddLabel(const ScreenLabel& label, const ScreenLayout& layout) {
    // A fontSize of 0 must be turned away here, because the wrap width below is divided by the
    // line height.
    if (label.text.empty() || label.fontSize <= 0.0f)
        return;
    PixelRect point = layout.Place(label.anchor, label.offset, glm::vec2(0.0f));
    float linePixels = label.fontSize * layout.Scale();
    // The limit is given in line heights, the unit Measure returns. The layout scale cancels out:
    // a maxWidth of 600 with a fontSize of 40 gives 15 on any screen.
    TextFit::Wrapped fitted = TextFit::Wrap(
        label.text, label.maxWidth * layout.Scale() / linePixels,
        [this, bold = label.bold](std::string_view text) { return Measure(text, bold); });
    linePixels *= fitted.scale;
    glm::vec4 color = label.DrawnColor();
    if (label.shadow) {
        // With y pointing up, this moves the shadow right and down: 1.2 and 2 pixels for a 40
        // pixel line. It is drawn first so that the text lies on top.
        glm::vec2 drop(linePixels * 0.03f, -linePixels * 0.05f);
        AddScreenText(fitted.text, label.bold, label.anchor, point.Min() + drop, linePixels,
                      glm::vec4(0.02f, 0.04f, 0.1f, 0.45f * color.w), 0.12f);
    }
    AddScreenText(fitted.text, label.bold, label.anchor, point.Min(), linePixels, color, 0.0f);
}

Renderer::Renderer()
    : builder_(std::make_unique<FrameBuilder>()), fallbackMaterial_(Material::MakeFallback()) {}

Renderer::~Renderer() {
    StopGraphics();
}

Renderer* Renderer::Current() {
    return EngineContext::Exists() ? EngineContext::Get().GetSubsystem<Renderer>() : nullptr;
}

// Without a renderer this answers half the 2340 x 1080 reference, and CurrentDpi halves the
// reference density to match.
glm::ivec2 Renderer::CurrentScreenSize() {
    Renderer* renderer = Current();
    return renderer ? renderer->screenSize_ : glm::ivec2(1170, 540);
}

float Renderer::CurrentDpi() {
    Renderer* renderer = Current();
    return renderer ? renderer->Dpi() : kReferencePhoneDpi * 0.5f;
}

// A density that was set explicitly wins. Otherwise it is scaled by the shorter side: 540 pixels
// against a reference of 1080 gives 200 dots per inch, so text and buttons measure the same in
// inches as on the reference phone.
float Renderer::Dpi() const {
    if (dpi_ > 0.0f)
        return dpi_;
    glm::vec2 reference(2340.0f, 1080.0f);
    if (EngineContext::Exists())
        reference = EngineContext::Get().GetProject().ReferenceScreen();
    float shorterReference = std::max(1.0f, std::min(reference.x, reference.y));
    float shorter = static_cast<float>(std::min(screenSize_.x, screenSize_.y));
    return kReferencePhoneDpi * shorter / shorterReference;
}

bool Renderer::StartOffscreen(int width, int height, bool gles) {
    // Earlier graphics are taken down before a new context is created, while their own context can
    // still be made current.
    StopGraphics();
    std::string error;
    std::unique_ptr<OffscreenContext> context = OffscreenContext::Create(error, gles);
    if (!context) {
        Log::Error("Renderer: " + error);
        return false;
    }
    if (!StartGraphics(width, height, gles, false))
        return false;
    // Ownership passes over only after a successful start. On failure the local pointer destroys
    // the context on return, by which time StartGraphics has dropped its GPU state.
    graphics_->offscreen = std::move(context);
    return true;
}

// Starts the GPU side in a context that the caller has already set up. On failure graphics_ is
// left null, so HasGraphics reports false and the renderer can go on without drawing.
bool Renderer::StartGraphics(int width, int height, bool gles, bool present) {
    if (graphics_)
        graphics_->gpu.Release();
    graphics_ = std::make_unique<Graphics>();
    graphics_->present = present;
    std::string error;
    if (!graphics_->gpu.Init(gles, error)) {
        Log::Error("Renderer: " + error);
        graphics_.reset();
        return false;
    }
    // At least one pixel each way, so that a minimised or empty window still gives valid buffer
    // sizes.
    screenSize_ = glm::max(glm::ivec2(width, height), glm::ivec2(1));
    if (!graphics_->gpu.Resize(screenSize_.x, screenSize_.y, error)) {
        Log::Error("Renderer: " + error);
        graphics_->gpu.Release();
        graphics_.reset();
        return false;
    }
    return true;
}

void Renderer::StopGraphics() {
    if (!graphics_)
        return;
    // GL deletes objects in whichever context is current, so the renderer's own must be current
    // before Release, and it must not be destroyed until afterwards.
    if (graphics_->offscreen)
        graphics_->offscreen->MakeCurrent();
    graphics_->gpu.Release();
    graphics_.reset();
}

bool Renderer::HasGraphics() const {
    return graphics_ && graphics_->gpu.Ready();
}

void Renderer::SetScreenSize(int width, int height) {
    // Stored even without graphics, since screen layout and visibility use the size too.
    screenSize_ = glm::max(glm::ivec2(width, height), glm::ivec2(1));
    if (!HasGraphics())
        return;
    std::string error;
    if (!graphics_->gpu.Resize(screenSize_.x, screenSize_.y, error))
        Log::Error("Renderer: " + error);
}

void Renderer::SetFontFile(bool bold, std::string file) {
    builder_->atlas.SetFontFile(bold, std::move(file));
}

// A registered action replaces the default, which is to ask the engine to quit. With neither an
// action nor an engine, nothing happens.
void Renderer::Back() {
    if (backAction_) {
        backAction_();
    } else if (EngineContext::Exists()) {
        EngineContext::Get().RequestQuit();
    }
}

glm::vec2 Renderer::ButtonTextPixels(const ScreenButton& button, const ScreenLayout& layout) {
    if (button.text.empty())
        return glm::vec2(0.0f);
    return builder_->FitButtonText(button, button.RectIn(layout), layout.Scale()).pixels;
}

void Renderer::FocusLost() {
    if (focusLostAction_)
        focusLostAction_();
}

// The earliest joined active camera with the tag wins. Null is a normal result, which Build
// answers with a plain background.
Camera* Renderer::MainCamera() const {
    for (Camera* camera : cameras_)
        if (camera->IsActiveAndEnabled() && camera->GetObject().CompareTag("MainCamera"))
            return camera;
    return nullptr;
}

// Drawing a frame updates visibility along the way, so the separate pass runs only when nothing is
// drawn and something has asked for it. Otherwise the frame costs nothing here.
void Renderer::Render() {
    framesRun_ = true;
    if (HasGraphics() && drawEveryFrame_) {
        DrawFrame();
    } else if (visibilityWanted_) {
        UpdateVisibility();
    }
}

void Renderer::SceneUnloading() {
    // The next scene does not pay for undrawn visibility passes until something in it asks.
    visibilityWanted_ = false;
}

void Renderer::VisibilityAsked() {
    if (visibilityWanted_)
        return;
    // From here on Render keeps the flags current even on frames that are not drawn.
    visibilityWanted_ = true;
    // Drawn frames have worked it out already; an undrawn one is worked out now.
    if (framesRun_ && !(HasGraphics() && drawEveryFrame_))
        UpdateVisibility();
}

void Renderer::UpdateVisibility() {
    builder_->Build(*this, false);
}

void Renderer::DrawFrame() {
    // Build resets the statistics, so the GPU's counts can only be filled in after it and the draw
    // have run.
    builder_->Build(*this, true);
    DrawCounts counts = graphics_->gpu.Draw(builder_->list, builder_->atlas);
    stats_.drawCalls = counts.drawCalls;
    stats_.viewMeshDraws = counts.viewMeshDraws;
    stats_.shadowMeshDraws = counts.shadowMeshDraws;
    stats_.triangles = counts.triangles;
    stats_.postProcessed = counts.postProcessed;
    if (graphics_->present)
        graphics_->gpu.Present(screenSize_.x, screenSize_.y);
}

// Draws a new frame before reading it back, so it works even when drawing every frame is off.
// Without graphics the image is empty.
Image Renderer::Capture() {
    if (!HasGraphics())
        return {};
    DrawFrame();
    return graphics_->gpu.Read();
}

Status Renderer::Screenshot(const std::string& file) {
    if (!HasGraphics())
        return Status::Error(file +
                             ": no picture to save; the renderer has no GL context (start it "
                             "offscreen or in a window first)");
    return Capture().WritePng(file);
}

// The lists hold plain pointers and own nothing, so a component must be removed before it is
// destroyed or the next Build would follow a dangling pointer.
void Renderer::Add(MeshRenderer& renderer) {
    AddJoined(meshRenderers_, renderer);
}
void Renderer::Remove(MeshRenderer& renderer) {
    RemoveItem(meshRenderers_, renderer);
}
void Renderer::Add(Camera& camera) {
    AddJoined(cameras_, camera);
}
void Renderer::Remove(Camera& camera) {
    RemoveItem(cameras_, camera);
}
// Several lights may join, but a frame is lit by the first active one alone; SceneLighting is
// chosen the same way.
void Renderer::Add(DirectionalLight& light) {
    AddJoined(lights_, light);
}
void Renderer::Remove(DirectionalLight& light) {
    RemoveItem(lights_, light);
}
void Renderer::Add(SceneLighting& lighting) {
    AddJoined(lightings_, lighting);
}
void Renderer::Remove(SceneLighting& lighting) {
    RemoveItem(lightings_, lighting);
}
void Renderer::Add(TextMesh& text) {
    AddJoined(texts_, text);
}
void Renderer::Remove(TextMesh& text) {
    RemoveItem(texts_, text);
}
void Renderer::Add(ScreenLabel& label) {
    AddJoined(labels_, label);
}
void Renderer::Remove(ScreenLabel& label) {
    RemoveItem(labels_, label);
}
void Renderer::Add(ScreenButton& button) {
    AddJoined(buttons_, button);
}
void Renderer::Remove(ScreenButton& button) {
    RemoveItem(buttons_, button);
}
// Particle systems are added to a frame in the order they joined; the builder does not sort them
// by depth.
void Renderer::Add(ParticleSystem& particles) {
    AddJoined(particleSystems_, particles);
}
void Renderer::Remove(ParticleSystem& particles) {
    RemoveItem(particleSystems_, particles);
}

}  // namespace engine
