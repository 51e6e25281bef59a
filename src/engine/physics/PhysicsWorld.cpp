#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Trackable.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"
#include "engine/scene/Object.h"

namespace engine {

using physics_detail::IsFinite;
using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace {

// Queries longer than this are cut here: Bullet's tree walk needs finite end points.
constexpr float kMaxQueryDistance = 1.0e6f;

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to,
                const physics_detail::QueryFilter& queryFilter)
        : ClosestRayResultCallback(from, to), filter(queryFilter) {
        // Bullet's ray test steps along the ray until it is within a hundredth of a shape, and
        // works in fractions of the whole ray: hits fall short of the surface by about that.
        btScalar length = (to - from).length();
        slack = btScalar(0.05) + length * btScalar(1e-5);
    }
    bool needsCollision(btBroadphaseProxy* handle) const override {
        auto* object = static_cast<const btCollisionObject*>(handle->m_clientObject);
        const physics_detail::Proxy* proxy = physics_detail::ProxyOf(object);
        return proxy && filter.Accepts(*proxy) && MayBeNearer(*object);
    }
    // Bullet's tree hands over every collider whose widened box the ray crosses, in no order of
    // distance, and each costs a cast of the ray: a shape whose own box the ray misses, or meets
    // only beyond the nearest hit so far (by more than the slack), cannot give the hit.
    bool MayBeNearer(const btCollisionObject& object) const {
        btVector3 min, max;
        physics_detail::ShapeBox(object, min, max);
        btVector3 slackBox(slack, slack, slack);
        min -= slackBox;
        max += slackBox;
        btVector3 delta = m_rayToWorld - m_rayFromWorld;
        btScalar enter = 0, leave = 1;
        for (int axis = 0; axis < 3; ++axis) {
            btScalar from = m_rayFromWorld[axis], step = delta[axis];
            if (step == 0) {
                if (from < min[axis] || from > max[axis])
                    return false;
                continue;
            }
            btScalar a = (min[axis] - from) / step, b = (max[axis] - from) / step;
            if (a > b)
                std::swap(a, b);
            enter = std::max(enter, a);
            leave = std::min(leave, b);
        }
        return enter <= leave && enter <= m_closestHitFraction;
    }
    const physics_detail::QueryFilter& filter;
    btScalar slack = 0;
};

// A box shape for a query: half extents at least the smallest shape size, and a thin margin,
// since Bullet rounds a box's corners by its margin in sweeps.
btBoxShape QueryBox(const glm::vec3& halfExtents) {
    glm::vec3 half = glm::max(glm::abs(halfExtents), glm::vec3(physics_detail::kMinShapeSize));
    btBoxShape box(ToBt(half));
    // The 0.001 cap applies from a smallest half extent of 0.005 up; below that the margin is a
    // fifth of it, so 0.004 gives 0.0008 and the margin stays well inside the box.
    box.setMargin(std::min(0.001f, std::min({half.x, half.y, half.z}) * 0.2f));
    return box;
}

bool ValidQuery(const char* name, std::initializer_list<glm::vec3> vectors, float distance,
                const glm::quat& orientation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
    // NaN is the one distance refused here: infinity passes, and BeginCast cuts it to
    // kMaxQueryDistance.
    bool finite = !std::isnan(distance) && IsFinite(orientation);
    for (const glm::vec3& vector : vectors)
        finite = finite && IsFinite(vector);
    if (!finite)
        Log::Error(std::string("PhysicsWorld.") + name +
                   ": ignored a query with a non-finite value");
    return finite;
}

glm::quat Normalized(const glm::quat& rotation) {
    float length = glm::length(rotation);
    // A near-zero quaternion has no direction to scale, so it becomes the identity; one with w = 2
    // and the rest zero is scaled to w = 1.
    return length > 1e-6f ? rotation / length : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace

PhysicsWorld::PhysicsWorld(const Project& project)
    : impl_(std::make_unique<physics_detail::Impl>(project)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Find() {
    return EngineContext::Exists() ? EngineContext::Get().GetSubsystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::FixedStep(float seconds) {
    physics_detail::Impl& impl = *impl_;
    if (impl.rebuildPending)
        impl.RebuildWorld();
    impl.CheckMovingFields();
    impl.syncingForStep = true;
    impl.Sync();
    impl.syncingForStep = false;
    impl.ReportUnannouncedChanges();
    impl.PrepareBodies(seconds);
    impl.PrepareKinematicMoves();
    impl.world->stepSimulation(seconds, 0);
    impl.BalanceBroadphase();
    impl.FinishKinematicMoves();
    impl.WriteBack();
    // Colliders that follow a body (its other shapes, riders on it) move with it now, so that
    // triggers see where everything ended.
    impl.Sync();
    impl.UpdateTriggers();
    impl.DispatchTriggerEvents();
}

void PhysicsWorld::SceneUnloading() {
    impl_->rebuildPending = true;
}

void PhysicsWorld::EndFrame() {
    if (impl_->rebuildPending)
        impl_->RebuildWorld();
}

namespace {

// What every cast does before it sweeps: nothing for a zero direction or distance; otherwise the
// distance is clamped, moved transforms reach the simulation and the filter is set.
bool BeginCast(physics_detail::Impl& impl, const glm::vec3& direction, float& maxDistance,
               uint32_t layerMask, PhysicsWorld::QueryTriggers triggers, float& length,
               physics_detail::QueryFilter& filter, bool sync = true) {
    length = glm::length(direction);
    if (!(length > 1e-12f) || !(maxDistance > 0.0f))
        return false;
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    if (sync)
        impl.Sync();
    filter.layerMask = layerMask;
    filter.triggers = impl.QueryTriggersFor(triggers);
    return true;
}

}  // namespace

bool PhysicsWorld::RayCast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, uint32_t layerMask, QueryTriggers triggers) {
    if (!ValidQuery("RayCast", {origin, direction}, maxDistance))
        return false;
    float length = 0.0f;
    physics_detail::QueryFilter filter;
    if (!BeginCast(*impl_, direction, maxDistance, layerMask, triggers, length, filter))
        return false;
    physics_detail::Impl& impl = *impl_;
    glm::vec3 unit = direction / length;
    btVector3 from = ToBt(origin);
    // Lies maxDistance away from the origin, so the hit fraction times maxDistance is in world
    // units whatever the length of direction: fraction 0.25 of 40 gives 10.
    btVector3 to = ToBt(origin + unit * maxDistance);
    RayCallback callback(from, to, filter);
    impl.world->rayTest(from, to, callback);
    physics_detail::Proxy* proxy = physics_detail::ProxyOf(callback.m_collisionObject);
    if (!callback.hasHit() || !proxy)
        return false;
    // hit is written on success alone; after a false return it keeps what the caller had in it.
    hit.collider = proxy->collider;
    hit.point = ToGlm(callback.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(callback.m_hitNormalWorld));
    hit.distance = callback.m_closestHitFraction * maxDistance;
    return true;
}

bool PhysicsWorld::BoxCast(const glm::vec3& center, const glm::vec3& halfExtents,
                           const glm::quat& orientation, const glm::vec3& direction,
                           float maxDistance, RaycastHit& hit, uint32_t layerMask,
                           QueryTriggers triggers, const CastExclusion& exclude) {
    if (!ValidQuery("BoxCast", {center, halfExtents, direction}, maxDistance, orientation))
        return false;
    impl_->Sync();
    return CastSynced({center, halfExtents, orientation, direction, maxDistance, layerMask,
                       static_cast<int>(triggers), exclude},
                      hit);
}

void PhysicsWorld::BoxCasts(std::span<const BoxCastQuery> queries, std::span<RaycastHit> hits) {
    impl_->Sync();
    for (size_t i = 0; i < queries.size() && i < hits.size(); ++i) {
        const BoxCastQuery& query = queries[i];
        if (!ValidQuery("BoxCasts", {query.center, query.halfExtents, query.direction},
                        query.maxDistance, query.orientation) ||
            !CastSynced(query, hits[i]))
            hits[i] = RaycastHit{};
    }
}

bool PhysicsWorld::CastSynced(const BoxCastQuery& query, RaycastHit& hit) {
    const glm::vec3& center = query.center;
    const glm::vec3& halfExtents = query.halfExtents;
    const glm::quat& orientation = query.orientation;
    const glm::vec3& direction = query.direction;
    const CastExclusion& exclude = query.exclude;
    float maxDistance = query.maxDistance;
    float length = 0.0f;
    physics_detail::QueryFilter filter;
    if (!BeginCast(*impl_, direction, maxDistance, query.layerMask,
                   static_cast<QueryTriggers>(query.triggers), length, filter, false))
        return false;
    physics_detail::Impl& impl = *impl_;
    if (exclude.descendants)
        filter.ignoreSubtree = exclude.object;
    else
        filter.ignoreObject = exclude.object;
    btBoxShape box = QueryBox(halfExtents);
    btTransform from(ToBt(Normalized(orientation)), ToBt(center));
    btTransform to(from.getRotation(), ToBt(center + direction / length * maxDistance));

    // What the box overlaps where it starts is left out, whichever way the cast goes. Most casts
    // start inside nothing: only when the nearest hit is such a collider are they all looked
    // for, and the sweep made again without them.
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(from);
    physics_detail::SweepHit sweep;
    if (!impl.Sweep(box, from, to, filter, sweep))
        return false;
    std::vector<int32_t> ignored;
    if (physics_detail::ShapesOverlap(*impl.world, probe, *sweep.proxy->object)) {
        impl.OverlappingIds(probe, filter, ignored);
        filter.ignoreIds = &ignored;
        if (!impl.Sweep(box, from, to, filter, sweep))
            return false;
    }
    hit.collider = sweep.proxy->collider;
    hit.point = sweep.point;
    hit.normal = sweep.normal;
    hit.distance = sweep.distance;
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const glm::vec3& center,
                                                const glm::vec3& halfExtents,
                                                const glm::quat& orientation, uint32_t layerMask,
                                                QueryTriggers triggers) {
    std::vector<Collider*> result;
    if (!ValidQuery("OverlapBox", {center, halfExtents}, 0.0f, orientation))
        return result;
    physics_detail::Impl& impl = *impl_;
    impl.Sync();
    physics_detail::QueryFilter filter;
    filter.layerMask = layerMask;
    filter.triggers = impl.QueryTriggersFor(triggers);
    btBoxShape box = QueryBox(halfExtents);
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(btTransform(ToBt(Normalized(orientation)), ToBt(center)));
    std::vector<physics_detail::OverlapHit> hits;
    impl.Overlaps(probe, filter, hits);
    std::sort(hits.begin(), hits.end(),
              [](const auto& a, const auto& b) { return a.proxy->id < b.proxy->id; });
    for (const physics_detail::OverlapHit& found : hits)
        result.push_back(found.proxy->collider);
    return result;
}

void PhysicsWorld::SetQueriesHitTriggers(bool hit) {
    ++impl_->changes;
    impl_->queriesHitTriggers = hit;
}

bool PhysicsWorld::QueriesHitTriggers() const {
    return impl_->queriesHitTriggers;
}

glm::vec3 PhysicsWorld::Gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    if (!IsFinite(gravity)) {
        Log::Error("PhysicsWorld.SetGravity: ignored a non-finite gravity");
        return;
    }
    impl_->gravity = gravity;
    // Bullet gives the new pull to awake bodies only: wake the sleeping ones first.
    for (physics_detail::Proxy* proxy : impl_->dynamics)
        if (proxy->rigid)
            proxy->rigid->activate(true);
    impl_->world->setGravity(ToBt(gravity));
}

int PhysicsWorld::AddContactModifier(ContactModifier modifier, const Trackable* owner) {
    physics_detail::Impl& impl = *impl_;
    int id = impl.nextModifierId++;
    // The last flag tells a modifier added without an owner from one whose owner has died, as the
    // weak pointer looks expired in both cases.
    impl.modifiers.push_back({id, std::move(modifier),
                              owner ? owner->LifeToken() : std::weak_ptr<const void>(),
                              owner != nullptr});
    return id;
}

void PhysicsWorld::RemoveContactModifier(int id) {
    std::erase_if(impl_->modifiers, [id](const auto& entry) { return entry.id == id; });
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync();
}

uint64_t PhysicsWorld::ChangeCount() {
    impl_->Sync();
    return impl_->changes;
}

void PhysicsWorld::Register(Collider& collider) {
    impl_->Add(collider);
}

void PhysicsWorld::Unregister(Collider& collider, bool sendExits) {
    // Colliders pass true for sendExits when they are disabled and false when they are destroyed
    // while still registered.
    impl_->Remove(collider, sendExits);
}

void PhysicsWorld::BodyChanged(RigidBody& body) {
    physics_detail::Impl& impl = *impl_;
    // Repeated calls for the same body are expected to list it once.
    if (std::find(impl.bodies.begin(), impl.bodies.end(), &body) == impl.bodies.end())
        impl.bodies.push_back(&body);
    impl.ObjectChanged(body.GetObject());
}

void PhysicsWorld::BodyRemoved(RigidBody& body) {
    physics_detail::Impl& impl = *impl_;
    // The body leaves the list and loses its proxy before ObjectChanged, so that call does not
    // find it listed.
    std::erase(impl.bodies, &body);
    body.proxy_ = nullptr;
    impl.ObjectChanged(body.GetObject());
}

}  // namespace engine
