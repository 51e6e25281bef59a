#include "engine/input/ScenePicker.h"

#include "engine/assets/Project.h"
#include "engine/core/EngineContext.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Object.h"

namespace engine {
namespace {

// Pointers pass through the "Ignore Raycast" layer, as its name promises.
uint32_t PointerLayerMask() {
    uint32_t mask = PhysicsWorld::kAllLayers;
    if (EngineContext::Exists())
        if (std::optional<int> ignored =
                EngineContext::Get().GetProject().LayerIndex("Ignore Raycast"))
            mask &= ~(1u << *ignored);
    return mask;
}

}  // namespace

glm::vec2 ScenePicker::ScreenSize() {
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

PointerHit ScenePicker::Pick(glm::vec2 screenPosition) {
    Camera* camera = Camera::Main();
    PhysicsWorld* physics = PhysicsWorld::Find();
    if (!camera || !physics)
        return {};
    Ray ray = camera->ScreenPointToRay(screenPosition);
    RaycastHit hit;
    auto triggers = input_.RaysHitTriggers() ? PhysicsWorld::QueryTriggers::Collide
                                             : PhysicsWorld::QueryTriggers::Ignore;
    if (!physics->RayCast(ray.origin, ray.direction, camera->farClipPlane, hit, PointerLayerMask(),
                          triggers) ||
        !hit.collider)
        return {};
    return {&hit.collider->GetObject(), hit.point, hit.distance};
}

std::optional<glm::vec2> ScenePicker::WorldToScreen(const glm::vec3& worldPosition) {
    Camera* camera = Camera::Main();
    if (!camera)
        return std::nullopt;
    glm::vec3 screen = camera->WorldToScreenPoint(worldPosition);
    if (!(screen.z > 0.0f))
        return std::nullopt;
    return glm::vec2(screen.x, screen.y);
}

}  // namespace engine
