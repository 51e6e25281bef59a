#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Status.h"
#include "engine/core/Subsystem.h"
#include "engine/render/Image.h"

namespace engine {

class Camera;
class DirectionalLight;
class Material;
class MeshRenderer;
class ParticleSystem;
class SceneLighting;
class ScreenButton;
class ScreenLabel;
class ScreenLayout;
class TextMesh;

// The engine's rendering subsystem. After LateUpdate it works out which renderers the main camera
// sees (their visible flags, also in headless runs with no GL at all) and, when it has a GL
// context to draw into, draws the frame: the directional light's soft shadow map, the background,
// opaque meshes batched into one instanced draw per mesh, world text, blended meshes far to near,
// particles, then screen buttons and labels, 4x antialiased. Colours are authored in sRGB and lit
// in linear light. Owned by the Engine; main thread only.
class Renderer : public Subsystem {
public:
    // Counts of the last frame.
    struct Stats {
        // Every GL draw call of the frame, all passes; 0 when nothing was drawn.
        int drawCalls = 0;
        // Instanced mesh draws of the view (at most one per mesh for opaque surfaces, plus runs of
        // blended ones) and of the shadow pass.
        int viewMeshDraws = 0;
        int shadowMeshDraws = 0;
        // Enabled renderers, and those inside the main camera's view.
        int renderers = 0;
        int visibleRenderers = 0;
        long long triangles = 0;
        // Whether the frame went through post-processing.
        bool postProcessed = false;
    };

    Renderer();
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer of the running engine, or null.
    static Renderer* Current();
    // The running engine's screen size in pixels and density (the default window without one).
    static glm::ivec2 CurrentScreenSize();
    static float CurrentDpi();

    // Makes a hidden GL context on SDL's offscreen driver and draws into a `width` x `height`
    // picture from now on (headless screenshots, tests, benchmarks). Returns false, with the
    // reason logged, when no context can be made.
    bool StartOffscreen(int width, int height, bool gles = false);
    // Draws into the GL context current on this thread (a window's); `width` x `height` is its
    // drawable size in pixels. With `present`, each frame is also copied to the default
    // framebuffer for the window to show. Returns false, with the reason logged, on failure.
    bool StartGraphics(int width, int height, bool gles, bool present);
    // Frees every GL object (its context must still be current) and any offscreen context.
    void StopGraphics();
    bool HasGraphics() const;
    // Whether scenes whose SceneLighting names a post-processing profile are finished with it
    // (default on); off, every scene is drawn as without one (slow devices, comparisons).
    void SetPostProcessing(bool enabled) { postProcessing_ = enabled; }
    bool PostProcessing() const { return postProcessing_; }
    // Whether frames are drawn as they run (default) or only for Screenshot and Capture.
    void SetDrawEveryFrame(bool drawEveryFrame) { drawEveryFrame_ = drawEveryFrame; }

    // The drawable size, pixels (default 1170 x 540); a window calls this when it is resized.
    void SetScreenSize(int width, int height);
    glm::ivec2 ScreenSize() const { return screenSize_; }
    // Dots per inch of the screen; 0 (the default) treats the screen as a phone of the reference
    // screen's size (about 400 dpi at 2340 x 1080, less for smaller pictures of it).
    void SetDpi(float dpi) { dpi_ = dpi; }
    float Dpi() const;

    // Draws the scene as it stands and writes the picture as a PNG; the error names the file.
    Status Screenshot(const std::string& file);
    // Draws the scene as it stands and returns the picture (empty without graphics).
    Image Capture();

    // The camera whose view is drawn: the first enabled Camera tagged "MainCamera", or null.
    Camera* MainCamera() const;
    const Stats& LastFrameStats() const { return stats_; }
    // The magenta material that stands in for missing ones (shared, one per renderer).
    const std::shared_ptr<Material>& FallbackMaterial() const { return fallbackMaterial_; }
    // Uses another font file for regular or bold text (tests of a missing font); only before the
    // first text of that style is drawn.
    void SetFontFile(bool bold, std::string file);

    // The size in pixels of `button`'s label as drawn on the screen of `layout`: it shrinks from
    // its font size until it fits inside the button, whatever the screen.
    glm::vec2 ButtonTextPixels(const ScreenButton& button, const ScreenLayout& layout);

    // The back action behind Screen::Back.
    void SetBackAction(std::function<void()> action) { backAction_ = std::move(action); }
    void Back();
    // The action behind Screen::FocusLost.
    void SetFocusLostAction(std::function<void()> action) { focusLostAction_ = std::move(action); }
    void FocusLost();

    // Subsystem hooks.
    void Render() override;
    void SceneUnloading() override;

    // A renderer's visibility was asked for (MeshRenderer::IsVisible). Frames that are not drawn
    // work visibility out only once something has asked, from then on until the scene changes:
    // a headless run that never asks skips the pass. The first question after a frame is
    // answered by working it out at once.
    void VisibilityAsked();

    // Registration, called by the components as they are enabled and disabled.
    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);
    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(DirectionalLight& light);
    void Remove(DirectionalLight& light);
    void Add(SceneLighting& lighting);
    void Remove(SceneLighting& lighting);
    void Add(TextMesh& text);
    void Remove(TextMesh& text);
    void Add(ScreenLabel& label);
    void Remove(ScreenLabel& label);
    void Add(ScreenButton& button);
    void Remove(ScreenButton& button);
    void Add(ParticleSystem& particles);
    void Remove(ParticleSystem& particles);

private:
    struct Graphics;
    struct FrameBuilder;

    void UpdateVisibility();
    void DrawFrame();

    std::unique_ptr<Graphics> graphics_;
    std::unique_ptr<FrameBuilder> builder_;
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<Camera*> cameras_;
    std::vector<DirectionalLight*> lights_;
    std::vector<SceneLighting*> lightings_;
    std::vector<TextMesh*> texts_;
    std::vector<ScreenLabel*> labels_;
    std::vector<ScreenButton*> buttons_;
    std::vector<ParticleSystem*> particleSystems_;
    std::shared_ptr<Material> fallbackMaterial_;
    std::function<void()> backAction_;
    std::function<void()> focusLostAction_;
    glm::ivec2 screenSize_{1170, 540};
    float dpi_ = 0.0f;
    bool drawEveryFrame_ = true;
    bool postProcessing_ = true;
    // Whether undrawn frames work visibility out (VisibilityAsked), and whether a frame has run.
    bool visibilityWanted_ = false;
    bool framesRun_ = false;
    Stats stats_;
};

}  // namespace engine
