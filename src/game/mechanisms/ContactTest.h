#pragma once

#include <span>

#include "engine/physics/ModifiableContactPair.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace game {

// A diagnostic contact filter: while enabled it drops every contact, in every pair handed to
// contact modifiers, that lies closer than `IgnoredRadius` to the world origin, and it flags the
// sphere collider on `sphere` so that the sphere's contacts are handed over. A sphere dropped
// onto the origin then sinks into what it lands on until its contacts lie farther out. The filter
// may run on a physics worker thread and reads nothing but the pairs it is given.
class ContactTest : public engine::Component {
public:
    // Contacts nearer than this to the world origin are dropped, world units.
    static constexpr float IgnoredRadius = 0.2f;

    // The object with the sphere collider to flag; authored (a missing one is reported).
    engine::Ref<engine::Object> sphere;

    // Flags the sphere's collider and subscribes the filter.
    void OnEnable() override;
    // Unsubscribes the filter.
    void OnDisable() override;

    // The contact modifier; called by the physics world during a step, possibly on a worker
    // thread.
    static void ModificationEvent(std::span<engine::ModifiableContactPair> pairs);

private:
    int modifierId_ = -1;
};

}  // namespace game
