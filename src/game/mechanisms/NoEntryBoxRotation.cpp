/*
 * Answers each query from the collider as it is at that moment, so the region follows the turning
 * level, and sends a point found inside to a marker.
 */
#include "game/mechanisms/NoEntryBoxRotation.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"

namespace game {

bool NoEntryBoxRotation::ContainsPoint(const glm::vec3& point) const {
    const engine::BoxCollider* collider = boxCollider.Get();
    return collider && collider->BoundsContain(point);
}

glm::vec3 NoEntryBoxRotation::ModifiedPoint(const glm::vec3& point) const {
    if (!ContainsPoint(point))
        return point;
    const engine::Object* marker = destination.Get();
    return marker ? marker->GetTransform().Position() : point;
}

void NoEntryBoxRotation::Start() {
    // The result is not needed: nothing is captured here, and without the base Start the collider
    // is not disabled.
    CheckCollider();
    if (!destination)
        engine::Log::Error(TypeName() + " on \"" + GetObject().Path() +
                           "\": field destination is not set; a box inside this region stays "
                           "where it was proposed");
}

void NoEntryBoxRotation::DumpState(nlohmann::json&) const {
    // The captured bounds of the base are never used here.
}

}  // namespace game
