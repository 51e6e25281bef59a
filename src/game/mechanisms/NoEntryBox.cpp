#include "game/mechanisms/NoEntryBox.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Object.h"

namespace game {

bool NoEntryBox::ContainsPoint(const glm::vec3& point) const {
    return hasBounds_ && bounds.Contains(point);
}

glm::vec3 NoEntryBox::ModifiedPoint(const glm::vec3& point) const {
    glm::vec3 result = point;
    if (!ContainsPoint(point))
        return result;
    if (direction == Direction::Vertical)
        result.y = modifiedBoxY;
    else
        result.x = modifiedBoxX;
    return result;
}

bool NoEntryBox::CheckCollider() const {
    if (boxCollider)
        return true;
    // A region without its outline is a level fault: say where, and leave the region empty so
    // that it never sends the switch box anywhere.
    engine::Log::Error(TypeName() + " on \"" + GetObject().Path() +
                       "\": field boxCollider is not set; a no-entry region needs a box collider "
                       "and holds nothing without one");
    return false;
}

void NoEntryBox::Start() {
    if (!CheckCollider())
        return;
    engine::BoxCollider* collider = boxCollider.Get();
    bounds = collider->WorldBounds();
    hasBounds_ = true;
    // The region is only an outline: boxes and characters pass through it.
    collider->SetEnabled(false);
}

void NoEntryBox::DumpState(nlohmann::json& state) const {
    state["bounds"] = {{"center", {bounds.center.x, bounds.center.y, bounds.center.z}},
                       {"extents", {bounds.extents.x, bounds.extents.y, bounds.extents.z}}};
}

}  // namespace game
