#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "game/mechanisms/NoEntryBox.h"

namespace game {

// A no-entry region that turns with the level: its collider stays enabled, the region is the
// collider's world bounds at the moment of each query, and a box proposed inside it is sent to
// the `destination` marker instead of being corrected on one axis. `direction`, `modifiedBoxX`,
// `modifiedBoxY` and `bounds` are not used. Main thread only.
class NoEntryBoxRotation : public NoEntryBox {
public:
    // The marker whose world position a box inside the region is sent to; authored. Without one
    // a point inside the region is returned unchanged.
    engine::Ref<engine::Object> destination;

    // Whether the world point lies in the collider's current world bounds, faces included.
    bool ContainsPoint(const glm::vec3& point) const override;
    // The marker's world position when the point lies in the region, else the point.
    glm::vec3 ModifiedPoint(const glm::vec3& point) const override;

    // Only reports a missing collider: the region is read afresh at every query.
    void Start() override;
    void DumpState(nlohmann::json& state) const override;
};

}  // namespace game
