/*
 * Keeps an enabled light registered with the renderer that was current when it was enabled, and
 * removes it from that same one on disable or destruction.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"

namespace engine {

DirectionalLight::~DirectionalLight() {
    if (registeredWith_)
        registeredWith_->Remove(*this);
}

void DirectionalLight::OnEnable() {
    if (registeredWith_)
        return;
    registeredWith_ = Renderer::Current();
    if (registeredWith_)
        registeredWith_->Add(*this);
}

void DirectionalLight::OnDisable() {
    if (registeredWith_)
        registeredWith_->Remove(*this);
    registeredWith_ = nullptr;
}

glm::vec3 DirectionalLight::Direction() const {
    // Normalized here to guarantee the unit length callers are promised.
    return glm::normalize(GetTransform().Forward());
}

}  // namespace engine
