/*
 * Keeps the light in its renderer slot while it is enabled, leaving again on destruction, and
 * takes its direction from the transform.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/scene/Object.h"

namespace engine {

DirectionalLight::~DirectionalLight() {
    slot_.Leave(*this);
}

void DirectionalLight::OnEnable() {
    slot_.Join(*this);
}

void DirectionalLight::OnDisable() {
    slot_.Leave(*this);
}

glm::vec3 DirectionalLight::Direction() const {
    return glm::normalize(GetTransform().Forward());
}

}  // namespace engine
