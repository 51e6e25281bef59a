#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Subsystem.h"
#include "engine/physics/BoxCastQuery.h"
#include "engine/physics/CastExclusion.h"
#include "engine/physics/ModifiableContactPair.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Project;
class RigidBody;
class Trackable;

namespace physics_detail {
struct Impl;
}

// The physics of the running engine, on Bullet (DESIGN.md section 8): it owns the simulated
// world, keeps it in step with the colliders, rigid bodies and character controllers of the
// scene, steps it once per fixed step (FixedStep, after every FixedUpdate), then sends trigger
// notices, and answers queries. Transforms moved by hand reach the simulation before every query
// and every step: transforms tell the world when they change, so a sync, a query and a step touch
// only what changed and what moves, never the level's standing statics. Resting bodies sleep and
// are woken by any change that could move them (RigidBody::IsSleeping). The world is rebuilt from
// scratch at each scene load (Bullet's pools are kept), so a run is deterministic: the same
// inputs give bit-identical results on one machine.
// Owned by the Engine (engine.GetSubsystem<PhysicsWorld>()); main thread only, except that
// contact modifiers may be called on a worker thread (see AddContactModifier).
class PhysicsWorld : public Subsystem {
public:
    // Every layer: the default mask of queries.
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

    // Whether one query sees trigger colliders.
    enum class QueryTriggers {
        // As SetQueriesHitTriggers says (default: they do).
        UseGlobal,
        Collide,
        Ignore,
    };

    // Gets the contact pairs of one step that involve a collider flagged modifiableContacts,
    // in a stable order (see ModifiableContactPair).
    using ContactModifier = std::function<void(std::span<ModifiableContactPair> pairs)>;

    // Gravity and the layer collision matrix come from `project`, which outlives the world.
    explicit PhysicsWorld(const Project& project);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics world of the running engine, or null when there is none.
    static PhysicsWorld* Find();

    // One simulation step of `seconds`: synchronise moved transforms, simulate (contact
    // modification inside), write dynamic bodies back, send trigger exits then enters.
    void FixedStep(float seconds) override;
    void SceneUnloading() override;
    void EndFrame() override;

    // The nearest collider that a ray from `origin` along `direction` (any length) meets within
    // `maxDistance` world units; colliders the ray starts inside are not reported. Returns false
    // when there is none, and for a non-finite or zero input.
    bool RayCast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 RaycastHit& hit, uint32_t layerMask = kAllLayers,
                 QueryTriggers triggers = QueryTriggers::UseGlobal);
    // The nearest collider that a box (centre, half extents in world units, orientation) meets
    // moving along `direction` for up to `maxDistance`. Colliders that the box overlaps where it
    // starts are never reported, nor those that `exclude` names: the nearest of the others is.
    // A zero distance never hits.
    bool BoxCast(const glm::vec3& center, const glm::vec3& halfExtents,
                 const glm::quat& orientation, const glm::vec3& direction, float maxDistance,
                 RaycastHit& hit, uint32_t layerMask = kAllLayers,
                 QueryTriggers triggers = QueryTriggers::UseGlobal,
                 const CastExclusion& exclude = {});
    // Every cast of `queries` against the world as it stands, moved transforms synchronised once
    // for all: the answers BoxCast gives one by one, as long as nothing moves in between.
    // hits[i] answers queries[i]; its collider is null where the cast met nothing. `hits` is at
    // least as long as `queries`.
    void BoxCasts(std::span<const BoxCastQuery> queries, std::span<RaycastHit> hits);
    // Every collider that overlaps the box (touching is not overlapping), in creation order.
    std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                      const glm::quat& orientation, uint32_t layerMask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Whether queries see triggers when they do not say; default true.
    void SetQueriesHitTriggers(bool hit);
    bool QueriesHitTriggers() const;

    // Gravity, units per second squared; from assets/project.json at start.
    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& gravity);

    // Subscribes a contact modifier; returns its id for RemoveContactModifier. With an owner
    // (an object or a component) the modifier is skipped once the owner is gone. The modifier
    // runs inside FixedStep, possibly on a physics worker thread: it may read only data that was
    // prepared before it subscribed and the pairs it is given, and must not touch the scene.
    int AddContactModifier(ContactModifier modifier, const Trackable* owner = nullptr);
    // Unsubscribes; unknown ids are ignored. Not to be called from inside a modifier.
    void RemoveContactModifier(int id);

    // Pushes transforms moved by hand into the simulation now; queries and steps do it
    // themselves.
    void SyncTransforms();
    // Grows whenever something changes that a query could find otherwise: a collider placed,
    // moved, rebuilt, added or removed, a body written back by a step, the trigger setting.
    // Synchronised first, so that a moved transform counts before the next query. For callers
    // that keep a query's answer while the world stands still (a pointer that does not move).
    uint64_t ChangeCount();

private:
    friend class CharacterController;
    friend class Collider;
    friend class RigidBody;

    physics_detail::Impl& Internals() { return *impl_; }
    // A box cast once moved transforms are synchronised.
    bool CastSynced(const BoxCastQuery& query, RaycastHit& hit);

    void Register(Collider& collider);
    void Unregister(Collider& collider, bool sendExits);
    void BodyChanged(RigidBody& body);
    void BodyRemoved(RigidBody& body);

    std::unique_ptr<physics_detail::Impl> impl_;
};

}  // namespace engine
