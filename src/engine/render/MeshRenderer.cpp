/*
 * Ties a mesh and its material to the renderer through slot_, and works out the bounding sphere.
 * Material() creates the renderer's own copy lazily, and from then on DrawnMaterial() prefers it
 * over the shared one.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"

namespace engine {
MeshRenderer::~MeshRenderer() {
    slot_.Leave(*this);
}

void MeshRenderer::OnEnable() {
    slot_.Join(*this);
}

void MeshRenderer::OnDisable() {
    slot_.Leave(*this);
    // Cleared by hand, since IsVisible() returns the stored flag even when no renderer is joined.
    visible_ = false;
}

bool MeshRenderer::IsVisible() const {
    if (Renderer* renderer = slot_.Joined())
        renderer->VisibilityAsked();
    return visible_;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<engine::Material> material) {
    sharedMaterial_ = std::move(material);
    // References obtained earlier from Material() no longer refer to what is drawn.
    ownMaterial_.reset();
}

engine::Material& MeshRenderer::Material() {
    if (!ownMaterial_) {
        if (sharedMaterial_) {
            ownMaterial_ = sharedMaterial_->Clone();
        } else {
            ownMaterial_ = engine::Material::MakeFallback()->Clone();
        }
    }
    return *ownMaterial_;
}

const engine::Material* MeshRenderer::DrawnMaterial() const {
    return ownMaterial_ ? ownMaterial_.get() : sharedMaterial_.get();
}

glm::vec3 MeshRenderer::WorldBoundsCenter() const {
    return GetTransform().Position();
}

float MeshRenderer::WorldBoundsRadius() const {
    // The largest absolute axis keeps the sphere big enough under uneven or mirrored scale: (1,
    // -3, 2) multiplies the radius by 3.
    glm::vec3 scale = glm::abs(GetTransform().LossyScale());
    return MeshData::PrimitiveRadius(mesh) * std::max({scale.x, scale.y, scale.z});
}

}  // namespace engine
