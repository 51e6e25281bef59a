/*
 * Answers sweep and overlap queries on the Bullet world and reduces Bullet's raw results to
 * SweepHit, OverlapHit or plain ids, with QueryFilter deciding which colliders count. Sweep,
 * Overlaps and OverlappingIds search the broad phase themselves, while SweepAmong and
 * OverlapsAmong walk a list of proxies from the caller, which Gather can fill once for several
 * queries in the same region. Cheap box and core tests come before the narrow tests in the overlap
 * queries and in SweepAmong. SweepAmong also passes its casts through SweepMemo, which replays an
 * earlier answer when shapes, path and pose all compare equal.
 */
#include <algorithm>
#include <cstring>

#include "engine/physics/detail/Cores.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"
#include "engine/scene/Object.h"

namespace engine::physics_detail {
namespace {

// Bullet keeps the collision object behind an untyped pointer in its broad-phase record. The
// result can be null for an object without a Proxy, so callers test it before asking a filter.
const Proxy* ProxyOfHandle(const btBroadphaseProxy* handle) {
    return ProxyOf(static_cast<const btCollisionObject*>(handle->m_clientObject));
}

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const QueryFilter& queryFilter)
        : ClosestConvexResultCallback(from, to), filter(queryFilter) {}
    // Replaces Bullet's own group and mask test without calling it, so the filter alone decides
    // what the sweep can hit.
    bool needsCollision(btBroadphaseProxy* handle) const override {
        const Proxy* proxy = ProxyOfHandle(handle);
        return proxy && filter.Accepts(*proxy);
    }
    // Held by reference: the filter has to outlive the callback.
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
    // Folds a pair's contact points into one entry per collider, keeping the deepest. Distances
    // are negative inside, so deeper means smaller: points at -0.02 and then -0.05 on one collider
    // leave a single hit at -0.05 with the second point's normal.
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int,
                             int, const btCollisionObjectWrapper* wrapper1, int, int) override {
        // Bullet can also report points across a small gap. Those, and an exact touch at 0, are
        // not overlaps.
        if (point.getDistance() >= 0)
            return 0;
        // The probe may come as either wrapper; the normal points from body1 towards body0.
        bool probeFirst = wrapper0->getCollisionObject() == &probe;
        const btCollisionObject* hitObject =
            probeFirst ? wrapper1->getCollisionObject() : wrapper0->getCollisionObject();
        Proxy* proxy = ProxyOf(hitObject);
        if (!proxy)
            return 0;
        // After the flip the normal points from the hit collider towards the probe, whichever
        // order Bullet used.
        glm::vec3 normal = ToGlm(probeFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB);
        // The search also covers entries that were in the list before the query, since neither
        // Overlaps nor OverlapsAmong clears it.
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

// An overlap query's probe: its box, and its core when it has one (Cores.h), to pass over the
// colliders no contact test could find a point on.
struct OverlapProbe {
    // The probe's world box and core are worked out once here and reused for every candidate of
    // the query.
    explicit OverlapProbe(const btCollisionObject& probe) {
        probe.getCollisionShape()->getAabb(probe.getWorldTransform(), min, max);
        known = CoreOf(*probe.getCollisionShape(), probe.getWorldTransform(), core);
    }
    // Whether `object`'s shape lies clearly apart from the probe.
    bool Misses(const btCollisionObject& object) const {
        // The box test comes first because it settles distant pairs cheaply. When either shape has
        // no core the answer is false, which means only "not shown to be apart"; the contact test
        // then decides.
        if (ShapeApartFrom(object, min, max))
            return true;
        Core other;
        return known && CoreOf(*object.getCollisionShape(), object.getWorldTransform(), other) &&
               SurelyApart(core, other);
    }
    btVector3 min, max;
    // Meaningful only while known is true.
    Core core;
    bool known = false;
};

// The nearest hit a sweep's callback collected, as SweepHit.
bool TakeHit(const btCollisionWorld::ClosestConvexResultCallback& callback, const btTransform& from,
             const btTransform& to, SweepHit& hit) {
    // A miss leaves the caller's hit untouched.
    if (!callback.hasHit())
        return false;
    hit.proxy = ProxyOf(callback.m_hitCollisionObject);
    // The fraction is a share of the path: 0.25 of a 10 unit sweep is a distance of 2.5.
    hit.distance = callback.m_closestHitFraction * (to.getOrigin() - from.getOrigin()).length();
    btVector3 normal = callback.m_hitNormalWorld;
    // The limit is on the squared length, so normals shorter than about 1e-6 are passed on as they
    // are instead of being divided by almost zero.
    if (normal.length2() > btScalar(1e-12))
        normal.normalize();
    hit.normal = ToGlm(normal);
    hit.point = ToGlm(callback.m_hitPointWorld);
    // An object without a Proxy counts as no hit although the fields are already written, so hit
    // may be read only when this returns true.
    return hit.proxy != nullptr;
}

void Store(const btVector3& v, btScalar out[3]) {
    out[0] = v.x();
    out[1] = v.y();
    out[2] = v.z();
}

// Exact on purpose: a remembered answer holds only for identical input, so no tolerance is
// allowed. A NaN never equals itself and therefore always leads to a fresh cast.
bool Same(const btScalar a[3], const btScalar b[3]) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// Copies the representation without breaking aliasing rules. It takes four bytes, so it relies on
// btScalar being a 32-bit float.
uint32_t Bits(btScalar value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

// The address alone would not do: a shape can be resized in place, or another can later be created
// at the same address. Comparing the values as well catches both.
bool SweepMemo::ShapeKey::operator==(const ShapeKey& other) const {
    return shape == other.shape && type == other.type && margin == other.margin &&
           Same(dimensions, other.dimensions);
}

bool SweepMemo::Key::operator==(const Key& other) const {
    if (object != other.object || !(cast == other.cast) || !(target == other.target) ||
        !Same(from, other.from) || !Same(to, other.to))
        return false;
    for (int i = 0; i < 12; ++i)
        if (pose[i] != other.pose[i])
            return false;
    return true;
}

// Only our own shapes are remembered: a box, a sphere or a capsule is all its type, margin and
// dimensions say (a scaled one is left to Bullet each time).
bool SweepMemo::Known(const btCollisionShape& shape, ShapeKey& key) {
    int type = shape.getShapeType();
    const btVector3& scaling = shape.getLocalScaling();
    if ((type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE &&
         type != CAPSULE_SHAPE_PROXYTYPE) ||
        scaling.x() != 1 || scaling.y() != 1 || scaling.z() != 1)
        return false;
    key.shape = &shape;
    key.type = type;
    key.margin = shape.getMargin();
    Store(static_cast<const btConvexInternalShape&>(shape).getImplicitShapeDimensions(),
          key.dimensions);
    return true;
}

// Hashes only the object and the path's end points. Keys that differ just in pose or shape share a
// slot, and the full comparison in Find tells them apart.
size_t SweepMemo::Slot(const Key& key) {
    uint64_t hash = reinterpret_cast<uintptr_t>(key.object) * 0x9E3779B97F4A7C15ull;
    for (const btScalar* v : {key.from, key.to})
        for (int axis = 0; axis < 3; ++axis)
            hash = (hash ^ Bits(v[axis])) * 0x100000001B3ull;
    // Multiplication carries differences upwards, so the high half of the hash is better mixed
    // than the low half.
    return static_cast<size_t>(hash >> 32) % kEntries;
}

// Each slot holds one entry, and a new key simply overwrites the old one, so a collision costs a
// repeated cast and never a wrong answer. The callable must fill the answer it is given, and it
// runs only when nothing stored matches.
template <typename Cast>
SweepMemo::Answer SweepMemo::Find(const btConvexShape& shape, const btTransform& from,
                                  const btTransform& to, const btCollisionObject& object,
                                  Cast&& cast) {
    Answer answer;
    Key key;
    const btMatrix3x3 identity = btMatrix3x3::getIdentity();
    // The key records only the origins of the path, so two casts with different rotations would
    // look alike. Rotated casts, and shapes Known refuses, bypass the memo entirely.
    if (!(from.getBasis() == identity) || !(to.getBasis() == identity) || !Known(shape, key.cast) ||
        !Known(*object.getCollisionShape(), key.target)) {
        cast(answer);
        return answer;
    }
    key.object = &object;
    Store(from.getOrigin(), key.from);
    Store(to.getOrigin(), key.to);
    // The pose is stored by value, the basis rows in elements 0 to 8 and the origin in 9 to 11, so
    // moving or turning the collider makes the old entry stop matching.
    const btTransform& pose = object.getWorldTransform();
    for (int row = 0; row < 3; ++row)
        Store(pose.getBasis()[row], key.pose + 3 * row);
    Store(pose.getOrigin(), key.pose + 9);
    Entry& entry = entries_[Slot(key)];
    if (entry.used && entry.key == key) {
        answer.hit = entry.hit;
        answer.fraction = entry.fraction;
        answer.normal = btVector3(entry.normal[0], entry.normal[1], entry.normal[2]);
        answer.point = btVector3(entry.point[0], entry.point[1], entry.point[2]);
        return answer;
    }
    cast(answer);
    // Misses are stored too, so repeating a cast along a clear path costs no new Bullet query.
    entry.used = true;
    entry.key = key;
    entry.hit = answer.hit;
    entry.fraction = answer.fraction;
    Store(answer.normal, entry.normal);
    Store(answer.point, entry.point);
    return answer;
}

// Every condition must pass. A layer needs its bit set in both masks: a layerMask of binary 100
// lets through layer 2 only. Null ignore pointers switch their tests off.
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
    // Needs the ids in ascending order, as OverlappingIds leaves them; in an unsorted list an
    // ignored id could be overlooked.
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

// Applies no QueryFilter, so one list can serve queries with different filters. The box must
// enclose all of those queries, as colliders outside it are not in the list. The pointers are
// borrowed and must not be used after their proxies are destroyed.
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
                      SweepMemo& memo, SweepHit& hit) const {
    // Joins the boxes at both ends, which covers the whole path of a shape that only translates. A
    // sphere of radius 0.5 moving from x = 0 to x = 3 gives -0.5 to 3.5.
    btVector3 min, max, toMin, toMax;
    shape.getAabb(from, min, max);
    shape.getAabb(to, toMin, toMax);
    min.setMin(toMin);
    max.setMax(toMax);
    // The nearest hit so far, as Bullet's closest-hit callback of a shared cast keeps it.
    SweepMemo::Answer nearest;
    const btCollisionObject* nearestObject = nullptr;
    for (Proxy* proxy : candidates) {
        if (!filter.Accepts(*proxy))
            continue;
        btCollisionObject* object = proxy->object.get();
        // The handle is null while an object is not in the broad phase, so such a candidate is
        // skipped.
        const btBroadphaseProxy* handle = object->getBroadphaseHandle();
        if (!handle || !TestAabbAgainstAabb2(min, max, handle->m_aabbMin, handle->m_aabbMax))
            continue;
        if (ShapeApartFrom(*object, min, max))
            continue;
        // Cast against this collider alone, then kept as the shared cast would keep it: a hit
        // nearer than the nearest so far (Bullet's callback takes only those).
        SweepMemo::Answer answer = memo.Find(shape, from, to, *object, [&](SweepMemo::Answer& out) {
            // A fresh callback for each collider keeps the remembered answer independent of the
            // other candidates. Starting from the nearest fraction so far would store misses that
            // hold only for this list and order.
            btCollisionWorld::ClosestConvexResultCallback single(from.getOrigin(), to.getOrigin());
            btCollisionWorld::objectQuerySingle(&shape, from, to, object,
                                                object->getCollisionShape(),
                                                object->getWorldTransform(), single, 0);
            out.hit = single.hasHit();
            if (!out.hit)
                return;
            out.fraction = single.m_closestHitFraction;
            out.normal = single.m_hitNormalWorld;
            out.point = single.m_hitPointWorld;
        });
        // Strictly nearer, so of two hits at the same fraction the earlier candidate wins.
        if (answer.hit && answer.fraction < nearest.fraction) {
            nearest = answer;
            nearestObject = object;
        }
    }
    if (!nearestObject)
        return false;
    // Puts the winner back into Bullet's form so that TakeHit converts it exactly as it does for
    // Sweep. Its hasHit check passes because the fraction is below 1.
    btCollisionWorld::ClosestConvexResultCallback callback(from.getOrigin(), to.getOrigin());
    callback.m_closestHitFraction = nearest.fraction;
    callback.m_hitCollisionObject = nearestObject;
    callback.m_hitNormalWorld = nearest.normal;
    callback.m_hitPointWorld = nearest.point;
    return TakeHit(callback, from, to, hit);
}

// A yes or no test per collider, without depth or normal. New ids are appended and then the whole
// list is sorted, including ids it already held.
void Impl::OverlappingIds(btCollisionObject& probe, const QueryFilter& filter,
                          std::vector<int32_t>& ids) const {
    btVector3 min, max;
    probe.getCollisionShape()->getAabb(probe.getWorldTransform(), min, max);
    std::vector<btCollisionObject*> candidates;
    CandidateCallback callback(filter, candidates);
    world->getBroadphase()->aabbTest(min, max, callback);
    // The proxy needs no null check here because CandidateCallback admits only objects that have
    // one.
    for (btCollisionObject* candidate : candidates)
        if (ShapesOverlap(*world, probe, *candidate))
            ids.push_back(ProxyOf(candidate)->id);
    std::sort(ids.begin(), ids.end());
}

void Impl::Overlaps(btCollisionObject& probe, const QueryFilter& filter,
                    std::vector<OverlapHit>& out) const {
    // What a contact test of the world does: each collider whose box in the tree meets the
    // probe's, in the tree's order, tested by the pair's own algorithm; those whose shapes lie
    // clearly apart from the probe's are passed over, as no algorithm finds a point on them.
    const OverlapProbe shape(probe);
    std::vector<btCollisionObject*> candidates;
    CandidateCallback gather(filter, candidates);
    broadphase->aabbTest(shape.min, shape.max, gather);
    OverlapCallback callback(probe, filter, out);
    for (btCollisionObject* object : candidates) {
        // A probe that is itself in the world turns up among the candidates of its own box.
        if (object == &probe || shape.Misses(*object))
            continue;
        world->contactPairTest(&probe, object, callback);
    }
}

void Impl::OverlapsAmong(btCollisionObject& probe, const QueryFilter& filter,
                         const std::vector<Proxy*>& candidates,
                         std::vector<OverlapHit>& out) const {
    // What a contact test does with each collider the tree gives it: the candidates whose boxes
    // in the tree meet the probe's, each tested by the pair's own algorithm.
    const OverlapProbe shape(probe);
    const btDbvtVolume bounds = btDbvtVolume::FromMM(shape.min, shape.max);
    OverlapCallback callback(probe, filter, out);
    for (Proxy* proxy : candidates) {
        btCollisionObject* object = proxy->object.get();
        // The cast relies on the broad phase being Bullet's dynamic tree. The leaf's volume, which
        // may be larger than the collider's exact box, is what the tree search in Overlaps
        // compares, so both queries select by the same boxes.
        auto* handle = static_cast<const btDbvtProxy*>(object->getBroadphaseHandle());
        if (!handle || !Intersect(handle->leaf->volume, bounds) || !filter.Accepts(*proxy))
            continue;
        // Only shapes that overlap give the points below zero distance that count here.
        if (shape.Misses(*object))
            continue;
        world->contactPairTest(&probe, object, callback);
    }
}

}  // namespace engine::physics_detail
