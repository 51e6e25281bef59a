#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

// A relay on an object with a trigger collider: it hands every collider that enters or leaves the
// volume to one callback that its owner installs (a box, a moving platform), optionally only for
// colliders of one tag. Every enter and exit is logged as "<relay>: OnTriggerEnter: <object>"
// (or OnTriggerExit) before any filtering. A relay is passive: it does what was installed last.
// At start, after the owners have wired their relays (execution order), a relay with both slots
// empty is reported: nothing in the level would ever hear of it. Main thread only.
class TriggerObject : public engine::Component {
public:
    // Runs after the mechanisms that install callbacks at their start.
    static constexpr int kExecutionOrder = 50;

    // Takes the transform of the object whose collider entered or left; valid for the call.
    using OnTriggerDelegate = std::function<void(engine::Transform& other)>;

    // When not empty, only colliders whose object carries exactly this tag are passed on.
    // Authored, but every owner overwrites it at its start.
    std::string tagCondition;
    // Called for a collider entering the volume; empty: nothing is called. Installing one
    // replaces the last.
    OnTriggerDelegate OnTriggerEnterDelegate;
    // Called for a collider leaving the volume; empty: nothing is called.
    OnTriggerDelegate OnTriggerExitDelegate;

    // A delegate that calls `owner`'s `callback` for as long as the owner lives (a relay may
    // outlive the mechanism that wired it); afterwards it does nothing.
    template <class Owner>
    static OnTriggerDelegate Delegate(Owner& owner, void (Owner::*callback)(engine::Transform&)) {
        engine::Ref<Owner> self(&owner);
        return [self, callback](engine::Transform& other) {
            if (Owner* live = self.Get())
                (live->*callback)(other);
        };
    }

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void Relay(engine::Collider& other, std::string_view what, const OnTriggerDelegate& call);
};

}  // namespace game
