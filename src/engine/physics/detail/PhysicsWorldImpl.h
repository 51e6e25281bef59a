#pragma once

// The Bullet side of the physics layer, shared by the physics sources only: no public header
// includes this file, so game and toolkit code never see a Bullet type.

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TransformListener.h"

namespace engine {

class CharacterController;
class Project;
class Transform;

namespace physics_detail {

inline btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool IsFinite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// The smallest size, radius or height a shape is given, world units.
constexpr float kMinShapeSize = 0.001f;

// A collider's shape in world units: scale applied, bad values clamped.
struct WorldShape {
    Collider::ShapeKind kind = Collider::ShapeKind::Box;
    glm::vec3 halfExtents{0.5f};
    float radius = 0.5f;
    float height = 2.0f;
    // Centre offset from the object's origin, scaled (not rotated).
    glm::vec3 offset{0.0f};
    bool upright = false;
};

WorldShape ScaleShape(const Collider::Shape& shape, const glm::vec3& scale);
// What is wrong with a shape's own values ("size.x is -1"), or empty.
std::string DescribeBadShape(const Collider::Shape& shape);
// The world pose of a shape's centre for an object pose.
btTransform ShapePose(const WorldShape& shape, const glm::vec3& position,
                      const glm::quat& rotation);
// Bounds of a shape placed at `pose`.
Bounds ShapeBounds(const WorldShape& shape, const btTransform& pose);

// How a collider takes part in the simulation.
enum class ProxyKind {
    Static,      // never moved: a fixed object
    Moved,       // without a body but moved by its transform: kinematic, carries what rests on it
    Dynamic,     // the primary collider of a dynamic RigidBody
    Kinematic,   // the primary collider of a kinematic RigidBody
    Controller,  // a CharacterController capsule
    Trigger,     // a trigger volume
};

// The RigidBody values that need a rebuild of the Bullet body when they change.
struct BodySettings {
    float mass = 1.0f;
    bool kinematic = false;
    bool gravity = true;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    glm::bvec3 lockPosition{false};
    glm::bvec3 lockRotation{false};

    bool operator==(const BodySettings&) const = default;
};

// A collider inside a trigger volume.
struct TriggerContact {
    int32_t id;
    Ref<Collider> collider;
    // Whether its enter notice went out (an exit is sent only after an enter).
    bool delivered;
};

// Remembers a character's recent casts of its shape against single colliders (Impl::SweepAmong),
// so that a cast made again with nothing changed is answered without Bullet: a character standing
// still or pushing against a wall sweeps the same way every frame. Each character keeps its own,
// so that a world of many characters remembers as well as a world of one. A cast's answer depends
// on nothing but the two shapes and the poses, which an entry holds in full and compares exactly,
// so a remembered answer is the very one Bullet gives.
class SweepMemo {
public:
    struct Answer {
        bool hit = false;
        btScalar fraction = 1;
        btVector3 normal{0, 0, 0};
        btVector3 point{0, 0, 0};
    };
    // The answer of casting `shape` from `from` to `to` against `object`, from memory or worked
    // out by `cast` (and remembered).
    template <typename Cast>
    Answer Find(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                const btCollisionObject& object, Cast&& cast);

private:
    // Plain floats, not Bullet's padded vectors: an entry stays small, so that the memories of
    // many characters stay in the cache.
    using Floats = btScalar[3];
    struct ShapeKey {
        const btCollisionShape* shape = nullptr;
        int type = 0;
        btScalar margin = 0;
        Floats dimensions{0, 0, 0};
        bool operator==(const ShapeKey&) const;
    };
    // Casts without a turn (a character's): the start and the end are their origins.
    struct Key {
        ShapeKey cast;
        ShapeKey target;
        const btCollisionObject* object = nullptr;
        Floats from{0, 0, 0};
        Floats to{0, 0, 0};
        // The collider's pose: its basis by rows, then its origin.
        btScalar pose[12] = {};
        bool operator==(const Key&) const;
    };
    struct Entry {
        bool used = false;
        bool hit = false;
        btScalar fraction = 1;
        Floats normal{0, 0, 0};
        Floats point{0, 0, 0};
        Key key;
    };
    static bool Known(const btCollisionShape& shape, ShapeKey& key);
    static size_t Slot(const Key& key);

    static constexpr size_t kEntries = 32;
    std::vector<Entry> entries_ = std::vector<Entry>(kEntries);
};

struct Impl;

// One collider as the simulation holds it. It listens to its transform, so that a move (or a
// parent's, or a new layer) puts it on the world's list of what to bring up to date.
struct Proxy : TransformListener {
    void TransformChanged(Transform& changed) override;

    Impl* impl = nullptr;
    Collider* collider = nullptr;
    // The collider's transform, which lives as long as the collider.
    Transform* transform = nullptr;
    CharacterController* controller = nullptr;
    // The body this collider is the primary shape of, or null.
    RigidBody* body = nullptr;
    int32_t id = 0;
    // Registration order (creation order within a scene), and the place in Impl::proxies.
    uint64_t order = 0;
    size_t slot = 0;
    // On Impl::dirty, waiting for the next sync.
    bool queued = false;
    // The next sync compares the component's fields with what the Bullet object was built from.
    bool checkFields = false;

    ProxyKind kind = ProxyKind::Static;
    // Whether a trigger has a body or has been moved (so it pairs with static colliders).
    bool moving = false;
    bool needsBuild = true;
    bool inWorld = false;

    // What the Bullet object was built from.
    Collider::Shape shape;
    bool isTrigger = false;
    int layer = 0;
    BodySettings settings;
    glm::vec3 scale{1.0f};
    WorldShape world;
    uint32_t collidesWith = 0xFFFFFFFFu;

    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btCollisionObject> object;
    btRigidBody* rigid = nullptr;

    // The transform as it was last pushed into (or written from) the simulation.
    uint64_t syncedVersion = ~uint64_t{0};
    glm::vec3 syncedLocalPosition{0.0f};
    glm::quat syncedLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    const Transform* syncedParent = nullptr;

    // Kinematic shapes (moved colliders, kinematic bodies): the pose at the end of the last
    // step, and where this step takes them.
    btTransform stepPose = btTransform::getIdentity();
    btTransform stepTarget = btTransform::getIdentity();
    bool stepMoves = false;

    // Dynamic bodies carried by a moving parent: the parent's motion as velocity.
    bool carryPending = false;
    glm::vec3 carryLinear{0.0f};
    glm::vec3 carryAngular{0.0f};

    // Whether a solid collider or a trigger has ever been moved by its transform.
    bool everMoved = false;
    // Dev builds: an unannounced change of a static collider's fields was reported.
    bool unannouncedReported = false;

    // The errors already reported, so that a bad value is named once, not every step.
    bool poseErrorLogged = false;
    std::string shapeError;
    std::string bodyError;

    // Character controllers: their recent sweeps (made on their first move).
    std::unique_ptr<SweepMemo> sweepMemo;

    // Dynamic bodies: the leaf in Impl::sleepers while the body is known to sleep.
    btDbvtNode* sleepLeaf = nullptr;

    // Trigger volumes: the colliders inside, ordered by id.
    std::vector<TriggerContact> inside;

    bool Solid() const { return kind != ProxyKind::Trigger; }
    bool IsMoving() const {
        return kind != ProxyKind::Static && (kind != ProxyKind::Trigger || moving);
    }
};

// What Bullet's broad phase keeps of a proxy's kind, as the collision filter group of its own
// record, which a walk of the tree reads anyway: the pair filter and waking turn most candidates
// away on it without reaching the collision object and the proxy. Never 0, so that Bullet's
// default query filters (group against an all-ones mask) still let every proxy through.
enum BroadphaseBits : int {
    kBroadphaseAny = 1,
    kBroadphaseDynamic = 2,
    kBroadphaseTrigger = 4,
    // Proxy::IsMoving.
    kBroadphaseMoving = 8,
    kBroadphaseBits = 15,
};

// Whether a broad-phase group is one of ours (BroadphaseGroup), not a group given by Bullet.
inline bool OwnBroadphaseGroup(int group) {
    return (group & kBroadphaseAny) && !(group & ~kBroadphaseBits);
}

inline int BroadphaseGroup(const Proxy& proxy) {
    return kBroadphaseAny | (proxy.kind == ProxyKind::Dynamic ? kBroadphaseDynamic : 0) |
           (proxy.kind == ProxyKind::Trigger ? kBroadphaseTrigger : 0) |
           (proxy.IsMoving() ? kBroadphaseMoving : 0);
}

inline Proxy* ProxyOf(const btCollisionObject* object) {
    return object ? static_cast<Proxy*>(object->getUserPointer()) : nullptr;
}

// Which colliders a query or a controller sweep considers.
struct QueryFilter {
    uint32_t layerMask = PhysicsWorld::kAllLayers;
    bool triggers = true;
    bool dynamicBodies = true;
    bool controllers = true;
    // Colliders of this object and of its descendants are skipped (a controller's own).
    const Transform* ignoreSubtree = nullptr;
    // Colliders of this object alone are skipped.
    const Transform* ignoreObject = nullptr;
    const Proxy* ignore = nullptr;
    // The layers that the querying collider collides with (controllers: their layer's row).
    uint32_t layerRow = PhysicsWorld::kAllLayers;
    // Ids skipped (sorted).
    const std::vector<int32_t>* ignoreIds = nullptr;

    bool Accepts(const Proxy& proxy) const;
};

// The nearest hit of a sweep.
struct SweepHit {
    Proxy* proxy = nullptr;
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

// An overlap found by a contact test: the deepest point of one collider.
struct OverlapHit {
    Proxy* proxy = nullptr;
    // Negative: overlapping by that much.
    float distance = 0.0f;
    // Unit normal pointing from the collider towards the tested shape.
    glm::vec3 normal{0.0f};
};

struct TriggerEvent {
    bool enter;
    Ref<Collider> trigger;
    Ref<Collider> other;
};

// Whether two boxes lie more than `gap` apart along some axis. The broad phase's boxes are
// widened by Bullet's contact threshold (and more in its tree), so colliders a few hundredths
// apart reach the narrow phase; their own shapes' boxes (ShapeBox) rule those out first, where
// the narrow phase could not find a touch either.
inline bool BoxesApart(const btVector3& aMin, const btVector3& aMax, const btVector3& bMin,
                       const btVector3& bMax, btScalar gap) {
    return aMin.x() > bMax.x() + gap || bMin.x() > aMax.x() + gap || aMin.y() > bMax.y() + gap ||
           bMin.y() > aMax.y() + gap || aMin.z() > bMax.z() + gap || bMin.z() > aMax.z() + gap;
}

// The box of a collision object's shape where it stands, without the broad phase's widening.
inline void ShapeBox(const btCollisionObject& object, btVector3& min, btVector3& max) {
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
}

// How far apart shape boxes must be for the narrow phase to be skipped: well beyond the
// distance (a thousandth) at which Bullet's casts count a touch.
constexpr btScalar kApart = 0.01f;

// Whether the shape of `object` lies so far from the box from `min` to `max` (kApart) that the
// narrow phase cannot find a touch between them.
inline bool ShapeApartFrom(const btCollisionObject& object, const btVector3& min,
                           const btVector3& max) {
    btVector3 shapeMin, shapeMax;
    ShapeBox(object, shapeMin, shapeMax);
    return BoxesApart(min, max, shapeMin, shapeMax, kApart);
}

// Whether two convex shapes overlap (touching is not overlapping). Exact, without the penetration
// depth that a contact test also works out: the cheap test for triggers and for what a cast
// starts in.
bool ShapesOverlap(btCollisionWorld& world, btCollisionObject& a, btCollisionObject& b);

// Hands the step's contact pairs to the contact modifiers (a friend of ModifiableContactPair).
struct ContactModifier {
    static void Run(Impl& impl);
};

struct Impl {
    explicit Impl(const Project& settings);
    ~Impl();

    const Project& project;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    // Our own subclasses (BulletWorld.h) behind Bullet's base types.
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> pairFilter;
    std::unique_ptr<btGhostPairCallback> ghostCallback;

    // Registration order, which is creation order within a scene; a removed proxy leaves a
    // hole (null) until the holes are many, so that removal costs nothing per other collider.
    std::vector<std::unique_ptr<Proxy>> proxies;
    size_t holes = 0;
    uint64_t nextOrder = 1;
    // Enabled rigid bodies, so that they forget this world if it goes first.
    std::vector<RigidBody*> bodies;
    // The proxies to bring up to date at the next sync: new ones, moved ones, ones to rebuild.
    // Syncs, queries and steps touch these and nothing else of the level's statics.
    std::vector<Proxy*> dirty;
    // The proxies that move (IsMoving), and the triggers, in registration order; kept as
    // proxies are built and removed, so that the step walks neither the level's statics.
    std::vector<Proxy*> moving;
    std::vector<Proxy*> triggers;
    // The moving ones by kind, so that each pass of a step visits only what it works on:
    // dynamic bodies, and kinematic shapes (kinematic bodies and colliders moved by hand).
    std::vector<Proxy*> dynamics;
    std::vector<Proxy*> kinematics;
    // The proxy whose transform the physics layer itself is writing: it is not told of it.
    const Proxy* placing = nullptr;
    // Whether a dynamic body may be asleep (set after each step), so that waking looks around
    // only when there is something to wake.
    bool anyAsleep = false;
    // The bodies found asleep after a step (bodies fall asleep in steps alone), each with a box
    // that holds its box in Bullet's broad phase for as long as it sleeps. Waking walks this
    // small tree, not Bullet's of every collider; a body woken since is passed over.
    btDbvt sleepers;
    void NoteAsleep(Proxy& proxy);
    void ForgetAsleep(Proxy& proxy);
    // The dynamic bodies in the world, in the order of Bullet's list of objects (IslandManager);
    // made again after any object joins or leaves the world.
    std::vector<btCollisionObject*> islandBodies;
    bool islandBodiesStale = true;
    const std::vector<btCollisionObject*>& IslandBodies();
    // Storage a character's move borrows for what it gathers (CharacterController.cpp).
    std::vector<Proxy*> moveCandidates;
    // Set during the sync that begins a step, whose kinematic boxes PrepareKinematicMoves sets.
    bool syncingForStep = false;
    // Standing shapes built since the broad phase was last balanced, and steps since the last.
    int standingSinceBalance = 0;
    int stepsSinceStanding = 0;
    bool queriesHitTriggers = true;
    // PhysicsWorld::ChangeCount: every placing, building and removal of a Bullet object counts.
    uint64_t changes = 0;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    bool rebuildPending = false;

    struct ModifierEntry {
        int id;
        PhysicsWorld::ContactModifier call;
        std::weak_ptr<const void> life;
        bool tracked;
    };
    std::vector<ModifierEntry> modifiers;
    int nextModifierId = 1;
    std::vector<ModifiableContactPair> pairs;

    std::vector<TriggerEvent> triggerEvents;

    void CreateWorld();
    void DestroyWorld();

    Proxy* Add(Collider& collider);
    void Remove(Collider& collider, bool sendExits);
    // Marks the proxies of an object for a rebuild (a body came or went).
    void ObjectChanged(const Object& object);
    // Puts a proxy on the list of what the next sync brings up to date.
    void Queue(Proxy& proxy);

    // Brings the queued proxies up to date with their components and transforms.
    void Sync();
    void SyncProxy(Proxy& proxy);
    // Before a step: the proxies that move whose fields changed are queued for a rebuild (the
    // static ones are told, see Collider::FieldsChanged).
    void CheckMovingFields();
    // Whether a collider's fields differ from what its Bullet object was built from.
    bool FieldsDiffer(const Proxy& proxy) const;
    // Dev builds: reports static colliders whose fields changed without a word.
    void ReportUnannouncedChanges();
    // Keeps the lists of moving proxies and triggers in step with a proxy's kind.
    void UpdateLists(Proxy& proxy);
    void DropFromLists(Proxy& proxy);
    // (Re)creates a proxy's Bullet object from its component, at its transform's pose.
    void Build(Proxy& proxy);
    // The parts of Build: the collider's shape, layer and kind; the pose it starts at; the
    // Bullet body of a solid proxy.
    void ReadColliderSettings(Proxy& proxy);
    btTransform BuildPose(Proxy& proxy);
    std::unique_ptr<btRigidBody> MakeRigidBody(Proxy& proxy);
    void AddToWorld(Proxy& proxy);
    // Takes a proxy out of the Bullet world, waking what rested on it unless `wake` is false.
    void RemoveFromWorld(Proxy& proxy, bool wake = true);
    // A fresh Bullet world with every proxy to be built again (a scene load).
    void RebuildWorld();
    // The body whose primary shape this collider is, or null.
    RigidBody* PrimaryBodyFor(const Proxy& proxy) const;
    // Puts a proxy's Bullet object at `pose`; a teleport gives a kinematic object no velocity.
    // Sleeping bodies that the shape left or reaches are woken unless `wake` is false.
    // `updateBox` false leaves Bullet's box of it as it was (PrepareKinematicMoves sets it).
    void PlaceAt(Proxy& proxy, const btTransform& pose, bool teleport, bool wake = true,
                 bool updateBox = true);
    // Wakes every sleeping dynamic body whose box meets the box from `min` to `max`.
    void WakeAround(btVector3 min, btVector3 max);
    // Wakes what a proxy's shape touches where it stands now.
    void WakeAroundProxy(const Proxy& proxy);
    // Notes the transform as pushed into the simulation.
    void RecordTransform(Proxy& proxy);

    // Before a step: velocities, forces and kinematic targets of the bodies.
    void PrepareBodies(float seconds);
    // After a step: rebuilds Bullet's tree of standing shapes balanced once a batch of them
    // has settled into it (a scene load).
    void BalanceBroadphase();
    // Around a step: kinematic shapes that move in it (see PrepareKinematicMoves).
    void PrepareKinematicMoves();
    void FinishKinematicMoves();
    // Gives a kinematic shape's Bullet box the room of a move from `from` to `to`.
    void SetMoveBox(Proxy& proxy, const btTransform& from, const btTransform& to);
    // After a step: body poses back into the transforms.
    void WriteBack();
    // Exact trigger contacts after a step, diffed against the last ones into triggerEvents.
    void UpdateTriggers();
    // Sends triggerEvents (exits first, as queued).
    void DispatchTriggerEvents();
    // Removes a proxy from every trigger pairing, queueing exits for delivered enters.
    void CollectExits(Proxy& proxy, std::vector<TriggerEvent>& exits);
    void DispatchEvents(const std::vector<TriggerEvent>& events);

    // Queries over the Bullet world; callers sync first.
    bool Sweep(const btConvexShape& shape, const btTransform& from, const btTransform& to,
               const QueryFilter& filter, SweepHit& hit) const;
    // The solid colliders whose boxes meet the box from `min` to `max`, in the order Bullet's
    // tree gives them: one walk of the tree for a character's whole move, whose tests then look
    // at these alone (OverlapsAmong, and SweepAmong once sorted by id). Triggers are left out:
    // a character's move passes through them.
    void Gather(const btVector3& min, const btVector3& max, std::vector<Proxy*>& out) const;
    // As Sweep, over `candidates` only (which must hold everything the sweep can reach); a tie
    // goes to the first of them.
    // `memo` answers the casts made before.
    bool SweepAmong(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                    const QueryFilter& filter, const std::vector<Proxy*>& candidates,
                    SweepMemo& memo, SweepHit& hit) const;
    // Wakes the sleeping dynamic bodies among `candidates` whose boxes meet the box from `min`
    // to `max` (widened as WakeAround widens it).
    void WakeAmong(const std::vector<Proxy*>& candidates, btVector3 min, btVector3 max);
    void Overlaps(btCollisionObject& probe, const QueryFilter& filter,
                  std::vector<OverlapHit>& out) const;
    // As Overlaps, over `candidates` only, as Gather ordered them (which must hold everything
    // whose box meets the probe's): the same hits in the same order, without a walk of the tree.
    void OverlapsAmong(btCollisionObject& probe, const QueryFilter& filter,
                       const std::vector<Proxy*>& candidates, std::vector<OverlapHit>& out) const;
    // The ids of the colliders the filter accepts that overlap the probe, sorted; no depths.
    void OverlappingIds(btCollisionObject& probe, const QueryFilter& filter,
                        std::vector<int32_t>& ids) const;
    bool QueryTriggersFor(PhysicsWorld::QueryTriggers mode) const {
        return mode == PhysicsWorld::QueryTriggers::UseGlobal
                   ? queriesHitTriggers
                   : mode == PhysicsWorld::QueryTriggers::Collide;
    }
    // The layer collision row of a layer.
    uint32_t LayerRow(int layer) const;
};

}  // namespace physics_detail
}  // namespace engine
