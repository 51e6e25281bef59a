/*
 * Puts a component into the running renderer's list and takes it out again, remembering in between
 * which renderer took it. The template bodies sit here, out of the header, so other sources can
 * link only the kinds instantiated at the end; a new kind needs its own pair there.
 */
#include "engine/render/RendererSlot.h"

#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/ScreenButton.h"
#include "engine/render/ScreenLabel.h"
#include "engine/render/TextMesh.h"

namespace engine {

template <class T>
void RendererSlot::Join(T& component) {
    if (renderer_)
        return;
    renderer_ = Renderer::Current();
    // Without a running renderer the slot stays null, so a later Join tries again.
    if (renderer_)
        renderer_->Add(component);
}

template <class T>
void RendererSlot::Leave(T& component) {
    // Uses the renderer stored by Join, since Renderer::Current() may have changed by now.
    if (renderer_)
        renderer_->Remove(component);
    // Makes a repeated Leave harmless and lets the component join again.
    renderer_ = nullptr;
}

// Every kind of component the renderer keeps a list of.
template void RendererSlot::Join(Camera&);
template void RendererSlot::Leave(Camera&);
template void RendererSlot::Join(DirectionalLight&);
template void RendererSlot::Leave(DirectionalLight&);
template void RendererSlot::Join(MeshRenderer&);
template void RendererSlot::Leave(MeshRenderer&);
template void RendererSlot::Join(ParticleSystem&);
template void RendererSlot::Leave(ParticleSystem&);
template void RendererSlot::Join(SceneLighting&);
template void RendererSlot::Leave(SceneLighting&);
template void RendererSlot::Join(ScreenButton&);
template void RendererSlot::Leave(ScreenButton&);
template void RendererSlot::Join(ScreenLabel&);
template void RendererSlot::Leave(ScreenLabel&);
template void RendererSlot::Join(TextMesh&);
template void RendererSlot::Leave(TextMesh&);

}  // namespace engine
