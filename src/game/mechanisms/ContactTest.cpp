/*
 * Drops contact points that lie close to the coordinate origin. OnEnable flags the sphere's
 * collider and subscribes the filter, and OnDisable removes it. The filter uses nothing of the
 * component's own state and does not check whose contacts it gets.
 */
#include "game/mechanisms/ContactTest.h"

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace game {

void ContactTest::OnEnable() {
    engine::SphereCollider* collider =
        sphere ? sphere->GetComponent<engine::SphereCollider>() : nullptr;
    // A missing sphere is reported but does not stop the subscription below.
    if (collider)
        collider->modifiableContacts = true;
    else
        engine::Log::Error(TypeName() + " on \"" + GetObject().Path() + "\": field sphere " +
                           (sphere ? "names \"" + sphere->Path() + "\", which has no SphereCollider"
                                   : std::string("is not set")) +
                           "; only contacts of other flagged colliders are filtered");
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Find())
        modifierId_ = physics->AddContactModifier(&ContactTest::ModificationEvent, this);
}

void ContactTest::OnDisable() {
    if (modifierId_ < 0)
        return;
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Find())
        physics->RemoveContactModifier(modifierId_);
    // Cleared so that a second disable returns early.
    modifierId_ = -1;
}

void ContactTest::ModificationEvent(std::span<engine::ModifiableContactPair> pairs) {
    constexpr float radiusSquared = IgnoredRadius * IgnoredRadius;
    for (engine::ModifiableContactPair& pair : pairs)
        for (int i = 0; i < pair.ContactCount(); ++i) {
            const glm::vec3 point = pair.Point(i);
            // Comparing squares spares a square root; a point exactly at the radius is kept.
            if (glm::dot(point, point) < radiusSquared)
                pair.IgnoreContact(i);
        }
}

}  // namespace game
