/*
 * Connects the box filter to the physics step. OnEnable measures the tagged boxes and then
 * subscribes; during a step ModificationEvent looks up each pair's box and passes it to
 * FilterPair, until OnDisable unsubscribes.
 */
#include "game/mechanisms/ContactHandler.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace game {
namespace {

constexpr const char* kBox = "Box";

// The engine's vector equality.
bool SameVector(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 difference = a - b;
    // Compares the squared length, so vectors count as equal when less than about 0.00001 apart.
    return glm::dot(difference, difference) < 1e-10f;
}

}  // namespace

ContactHandler::Facing ContactHandler::Classify(const glm::vec3& normal) {
    if (SameVector(normal, {0.0f, 1.0f, 0.0f}))
        return Facing::Up;
    if (SameVector(normal, {-1.0f, 0.0f, 0.0f}))
        return Facing::Left;
    if (SameVector(normal, {1.0f, 0.0f, 0.0f}))
        return Facing::Right;
    // Slanted and downward normals end here, and their contacts are kept.
    return Facing::Other;
}

void ContactHandler::OnEnable() {
    // The table must be complete before the physics thread may read it.
    boxSizeDict.clear();
    for (engine::Object* box : GetObject().GetWorld().FindAllWithTag(kBox)) {
        auto* collider = box->GetComponent<engine::BoxCollider>();
        if (!collider)
            continue;
        collider->modifiableContacts = true;
        // A collider 2 wide on an object scaled by 1.5 is stored as 3 wide.
        const glm::vec3 scale = box->GetTransform().LocalScale();
        boxSizeDict[collider->InstanceId()] = {collider->size.x * scale.x,
                                               collider->size.y * scale.y};
    }
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Find();
    if (!physics)
        return;
    modifierId_ = physics->AddContactModifier(
        [this](std::span<engine::ModifiableContactPair> pairs) { ModificationEvent(pairs); }, this);
}

void ContactHandler::OnDisable() {
    // A negative id means there is no subscription to remove.
    if (modifierId_ < 0)
        return;
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Find())
        physics->RemoveContactModifier(modifierId_);
    modifierId_ = -1;
}

void ContactHandler::ModificationEvent(std::span<engine::ModifiableContactPair> pairs) const {
    for (engine::ModifiableContactPair& pair : pairs) {
        auto found = boxSizeDict.find(pair.ColliderInstanceId());
        if (found == boxSizeDict.end())
            continue;
        // For a 1 by 1 box at the origin, upward contacts are dropped when all lie at x <= -0.49
        // or all at x >= 0.49; one at x = 0 keeps them all.
        FilterPair(pair, found->second);
    }
}

}  // namespace game
