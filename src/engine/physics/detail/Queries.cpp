#include <algorithm>

#include "engine/physics/detail/PhysicsWorldImpl.h"
#include "engine/scene/Object.h"

namespace engine::physics_detail {
namespace {

const Proxy* ProxyOfHandle(const btBroadphaseProxy* handle) {
    return ProxyOf(static_cast<const btCollisionObject*>(handle->m_clientObject));
}

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const QueryFilter& queryFilter)
        : ClosestConvexResultCallback(from, to), filter(queryFilter) {}
    bool needsCollision(btBroadphaseProxy* handle) const override {
        const Proxy* proxy = ProxyOfHandle(handle);
        return proxy && filter.Accepts(*proxy);
    }
    const QueryFilter& filter;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject& queryProbe, const QueryFilter& queryFilter,
                    std::vector<OverlapHit>& hits)
        : probe(queryProbe), filter(queryFilter), out(hits) {}
    bool needsCollision(btBroadphaseProxy* handle) const override {
        const Proxy* proxy = ProxyOfHandle(handle);
        return proxy && filter.Accepts(*proxy);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int,
                             int, const btCollisionObjectWrapper* wrapper1, int, int) override {
        if (point.getDistance() >= 0)
            return 0;
        // The probe may come as either wrapper; the normal points from body1 towards body0.
        bool probeFirst = wrapper0->getCollisionObject() == &probe;
        const btCollisionObject* hitObject =
            probeFirst ? wrapper1->getCollisionObject() : wrapper0->getCollisionObject();
        Proxy* proxy = ProxyOf(hitObject);
        if (!proxy)
            return 0;
        glm::vec3 normal = ToGlm(probeFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB);
        for (OverlapHit& hit : out) {
            if (hit.proxy == proxy) {
                if (point.getDistance() < hit.distance) {
                    hit.distance = point.getDistance();
                    hit.normal = normal;
                }
                return 0;
            }
        }
        out.push_back({proxy, point.getDistance(), normal});
        return 0;
    }
    const btCollisionObject& probe;
    const QueryFilter& filter;
    std::vector<OverlapHit>& out;
};

// Collects the broad-phase candidates of an AABB that a filter accepts.
struct CandidateCallback : btBroadphaseAabbCallback {
    CandidateCallback(const QueryFilter& queryFilter, std::vector<btCollisionObject*>& found)
        : filter(queryFilter), out(found) {}
    bool process(const btBroadphaseProxy* handle) override {
        const Proxy* proxy = ProxyOfHandle(handle);
        if (proxy && filter.Accepts(*proxy))
            out.push_back(static_cast<btCollisionObject*>(handle->m_clientObject));
        return true;
    }
    const QueryFilter& filter;
    std::vector<btCollisionObject*>& out;
};

// The nearest hit a sweep's callback collected, as SweepHit.
bool TakeHit(const btCollisionWorld::ClosestConvexResultCallback& callback, const btTransform& from,
             const btTransform& to, SweepHit& hit) {
    if (!callback.hasHit())
        return false;
    hit.proxy = ProxyOf(callback.m_hitCollisionObject);
    hit.distance = callback.m_closestHitFraction * (to.getOrigin() - from.getOrigin()).length();
    btVector3 normal = callback.m_hitNormalWorld;
    if (normal.length2() > btScalar(1e-12))
        normal.normalize();
    hit.normal = ToGlm(normal);
    hit.point = ToGlm(callback.m_hitPointWorld);
    return hit.proxy != nullptr;
}

}  // namespace

bool QueryFilter::Accepts(const Proxy& proxy) const {
    if (!proxy.inWorld || !((layerMask >> proxy.layer) & 1u))
        return false;
    if (!triggers && proxy.kind == ProxyKind::Trigger)
        return false;
    if (!dynamicBodies && proxy.kind == ProxyKind::Dynamic)
        return false;
    if (!controllers && proxy.kind == ProxyKind::Controller)
        return false;
    if (&proxy == ignore || !((layerRow >> proxy.layer) & 1u))
        return false;
    if (ignoreIds && std::binary_search(ignoreIds->begin(), ignoreIds->end(), proxy.id))
        return false;
    if (ignoreObject && proxy.transform == ignoreObject)
        return false;
    if (ignoreSubtree && proxy.collider->GetTransform().IsChildOf(*ignoreSubtree))
        return false;
    return true;
}

bool Impl::Sweep(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                 const QueryFilter& filter, SweepHit& hit) const {
    SweepCallback callback(from.getOrigin(), to.getOrigin(), filter);
    // No allowed penetration: a sweep reports the first touch, not a point inside.
    world->convexSweepTest(&shape, from, to, callback, 0);
    return TakeHit(callback, from, to, hit);
}

void Impl::Gather(const btVector3& min, const btVector3& max, std::vector<Proxy*>& out) const {
    struct Collect : btBroadphaseAabbCallback {
        explicit Collect(std::vector<Proxy*>& found) : out(found) {}
        bool process(const btBroadphaseProxy* handle) override {
            // Triggers are told apart by the broad phase's own record, without a look further.
            int group = handle->m_collisionFilterGroup;
            if (OwnBroadphaseGroup(group) && (group & kBroadphaseTrigger))
                return true;
            Proxy* proxy = ProxyOf(static_cast<const btCollisionObject*>(handle->m_clientObject));
            if (proxy && proxy->inWorld)
                out.push_back(proxy);
            return true;
        }
        std::vector<Proxy*>& out;
    };
    out.clear();
    Collect collect(out);
    broadphase->aabbTest(min, max, collect);
}

bool Impl::SweepAmong(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                      const QueryFilter& filter, const std::vector<Proxy*>& candidates,
                      SweepHit& hit) const {
    btVector3 min, max, toMin, toMax;
    shape.getAabb(from, min, max);
    shape.getAabb(to, toMin, toMax);
    min.setMin(toMin);
    max.setMax(toMax);
    btCollisionWorld::ClosestConvexResultCallback callback(from.getOrigin(), to.getOrigin());
    for (Proxy* proxy : candidates) {
        if (!filter.Accepts(*proxy))
            continue;
        btCollisionObject* object = proxy->object.get();
        const btBroadphaseProxy* handle = object->getBroadphaseHandle();
        if (!handle || !TestAabbAgainstAabb2(min, max, handle->m_aabbMin, handle->m_aabbMax))
            continue;
        if (ShapeApartFrom(*object, min, max))
            continue;
        btCollisionWorld::objectQuerySingle(&shape, from, to, object, object->getCollisionShape(),
                                            object->getWorldTransform(), callback, 0);
    }
    return TakeHit(callback, from, to, hit);
}

void Impl::OverlappingIds(btCollisionObject& probe, const QueryFilter& filter,
                          std::vector<int32_t>& ids) const {
    btVector3 min, max;
    probe.getCollisionShape()->getAabb(probe.getWorldTransform(), min, max);
    std::vector<btCollisionObject*> candidates;
    CandidateCallback callback(filter, candidates);
    world->getBroadphase()->aabbTest(min, max, callback);
    for (btCollisionObject* candidate : candidates)
        if (ShapesOverlap(*world, probe, *candidate))
            ids.push_back(ProxyOf(candidate)->id);
    std::sort(ids.begin(), ids.end());
}

void Impl::Overlaps(btCollisionObject& probe, const QueryFilter& filter,
                    std::vector<OverlapHit>& out) const {
    OverlapCallback callback(probe, filter, out);
    world->contactTest(&probe, callback);
}

void Impl::OverlapsAmong(btCollisionObject& probe, const QueryFilter& filter,
                         const std::vector<Proxy*>& candidates,
                         std::vector<OverlapHit>& out) const {
    // What a contact test does with each collider the tree gives it: the candidates whose boxes
    // in the tree meet the probe's, each tested by the pair's own algorithm.
    btVector3 min, max;
    probe.getCollisionShape()->getAabb(probe.getWorldTransform(), min, max);
    const btDbvtVolume bounds = btDbvtVolume::FromMM(min, max);
    OverlapCallback callback(probe, filter, out);
    for (Proxy* proxy : candidates) {
        btCollisionObject* object = proxy->object.get();
        auto* handle = static_cast<const btDbvtProxy*>(object->getBroadphaseHandle());
        if (!handle || !Intersect(handle->leaf->volume, bounds) || !filter.Accepts(*proxy))
            continue;
        // Only shapes that overlap give the points below zero distance that count here.
        if (ShapeApartFrom(*object, min, max))
            continue;
        world->contactPairTest(&probe, object, callback);
    }
}

}  // namespace engine::physics_detail
