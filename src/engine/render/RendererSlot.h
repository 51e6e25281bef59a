#pragma once

namespace engine {

class Renderer;

// A component's place in the lists of the renderer that draws or reads it (cameras, lights,
// meshes, text, screen items, particles): taken when the component is enabled, given back when
// it is disabled or destroyed, so that the renderer never lists a component twice or one that is
// gone. Without a running renderer (a test without one) it stays empty. Held by the component;
// main thread only.
class RendererSlot {
public:
    // Joins the running renderer's list for `component`'s kind; nothing if already joined.
    template <class T>
    void Join(T& component);
    // Leaves the list it joined, if any.
    template <class T>
    void Leave(T& component);
    // The renderer joined, or null.
    Renderer* Joined() const { return renderer_; }

private:
    // The renderer joined, or null; subsystems outlive the scene's components.
    Renderer* renderer_ = nullptr;
};

}  // namespace engine
