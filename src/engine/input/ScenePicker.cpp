/*
 * Turns a screen point into the object under it by casting a ray from the main camera into the
 * physics world, and maps world points back to the screen. Pick first searches a small ring of
 * earlier results and casts only when none matches the ray, the settings and the world's change
 * count. Camera and world are looked up afresh on each call.
 */
#include "engine/input/ScenePicker.h"

#include <algorithm>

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
    const bool rayTriggers = input_.RaysHitTriggers();
    const float distance = camera->farClipPlane;
    // Read before the cast, so a change counted while it runs leaves the stored entry stale and
    // the next pick casts again.
    const uint64_t changes = physics->ChangeCount();
    for (int i = 0; i < keptCount_; ++i) {
        const Kept& kept = kept_[i];
        // Unchanged since: every collider it hit is where it was, so its object still lives.
        if (kept.physics == physics && kept.changes == changes && kept.origin == ray.origin &&
            kept.direction == ray.direction && kept.distance == distance &&
            kept.triggers == rayTriggers)
            return kept.hit;
    }
    RaycastHit hit;
    auto triggers =
        rayTriggers ? PhysicsWorld::QueryTriggers::Collide : PhysicsWorld::QueryTriggers::Ignore;
    PointerHit found;
    if (physics->RayCast(ray.origin, ray.direction, distance, hit, PointerLayerMask(), triggers) &&
        hit.collider)
        found = {&hit.collider->GetObject(), hit.point, hit.distance};
    // Misses are kept too, so a pointer over nothing costs no repeated cast either.
    kept_[nextKept_] = {ray.origin, ray.direction, distance, rayTriggers, changes, physics, found};
    nextKept_ = (nextKept_ + 1) % kKept;
    // The fourth pick wraps nextKept_ to 0 and makes the count 4; the fifth overwrites slot 0, and
    // max holds the count at 4.
    keptCount_ = std::max(keptCount_, nextKept_ == 0 ? kKept : nextKept_);
    return found;
}

std::optional<glm::vec2> ScenePicker::WorldToScreen(const glm::vec3& worldPosition) {
    Camera* camera = Camera::Main();
    if (!camera)
        return std::nullopt;
    glm::vec3 screen = camera->WorldToScreenPoint(worldPosition);
    // Negated so that a NaN depth is turned away along with zero and negative ones.
    if (!(screen.z > 0.0f))
        return std::nullopt;
    return glm::vec2(screen.x, screen.y);
}

}  // namespace engine
