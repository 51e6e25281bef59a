#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RendererSlot.h"
#include "engine/scene/Component.h"

namespace engine {

class Material;
class Renderer;

// Draws one built-in mesh with a material at its object's placement (scale included). The
// material named in the file is shared with every other renderer that names it; Material() gives
// this renderer its own copy on first use, so colour and keyword changes stay on this renderer.
// A material that cannot be loaded is reported once and drawn as magenta. Main thread only.
class MeshRenderer : public Component {
public:
    ~MeshRenderer() override;

    // Which built-in mesh to draw.
    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    // Whether it throws a shadow from the directional light, and whether shadows fall on it.
    bool castShadows = true;
    bool receiveShadows = true;

    // The shared material (never null once loaded from a file: the fallback stands in).
    const std::shared_ptr<engine::Material>& SharedMaterial() const { return sharedMaterial_; }
    // Draws with `material` from now on, shared; drops this renderer's own copy if it had one.
    void SetSharedMaterial(std::shared_ptr<engine::Material> material);
    // This renderer's own material, copied from the shared one (or the fallback) on first use;
    // owned by the renderer, valid while it lives.
    engine::Material& Material();
    // Whether Material() has made the renderer's own copy yet.
    bool HasOwnMaterial() const { return ownMaterial_ != nullptr; }
    // What is drawn: the own copy if there is one, else the shared material; may be null before
    // a material is set (the fallback is drawn then).
    const engine::Material* DrawnMaterial() const;

    // Whether the renderer was inside the main camera's view when the last frame was drawn (or
    // had its visibility worked out, in runs that draw nothing: from the first question on).
    bool IsVisible() const;

    // The centre and radius of a sphere around the drawn mesh in world space.
    glm::vec3 WorldBoundsCenter() const;
    float WorldBoundsRadius() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Renderer;

    std::shared_ptr<engine::Material> sharedMaterial_;
    std::shared_ptr<engine::Material> ownMaterial_;
    RendererSlot slot_;
    bool visible_ = false;
};

}  // namespace engine
