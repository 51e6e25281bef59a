#include "engine/physics/detail/BulletWorld.h"

#include <algorithm>
#include <new>

#include "engine/scene/Object.h"

namespace engine::physics_detail {
namespace {

const Proxy* ProxyOfHandle(const btBroadphaseProxy* handle) {
    return ProxyOf(static_cast<const btCollisionObject*>(handle->m_clientObject));
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                         btBroadphaseProxy* proxy1) const {
    // What the kinds alone rule out (Wanted says the same), from the broad phase's own records.
    int kinds0 = proxy0->m_collisionFilterGroup, kinds1 = proxy1->m_collisionFilterGroup;
    if (OwnBroadphaseGroup(kinds0) && OwnBroadphaseGroup(kinds1)) {
        int either = kinds0 | kinds1;
        if (either & kBroadphaseTrigger) {
            if ((kinds0 & kinds1 & kBroadphaseTrigger) || !(either & kBroadphaseMoving))
                return false;
        } else if (!(either & kBroadphaseDynamic)) {
            return false;
        }
    }
    const Proxy* a = ProxyOfHandle(proxy0);
    const Proxy* b = ProxyOfHandle(proxy1);
    if (!a || !b)
        return (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) &&
               (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask);
    return Wanted(*a, *b);
}

bool PairFilter::Wanted(const Proxy& a, const Proxy& b) {
    // Bit n of collidesWith stands for layer n: if b is on layer 3, bit 3 of a's row decides.
    if (!((a.collidesWith >> b.layer) & 1u))
        return false;
    if (&a.collider->GetObject() == &b.collider->GetObject())
        return false;
    bool aTrigger = a.kind == ProxyKind::Trigger;
    bool bTrigger = b.kind == ProxyKind::Trigger;
    if (aTrigger && bTrigger)
        return false;
    if (aTrigger || bTrigger)
        return a.IsMoving() || b.IsMoving();
    // Solid shapes under a dynamic body follow it, as its own shapes do: no contact with it.
    if (a.kind == ProxyKind::Dynamic && b.transform->IsChildOf(*a.transform))
        return false;
    if (b.kind == ProxyKind::Dynamic && a.transform->IsChildOf(*b.transform))
        return false;
    return a.kind == ProxyKind::Dynamic || b.kind == ProxyKind::Dynamic;
}

bool Dispatcher::needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) {
    // Triggers are the only objects without contact response (Impl::Build), which the objects
    // say themselves without a look at their proxies.
    if (!body0->hasContactResponse() || !body1->hasContactResponse())
        return false;
    return btCollisionDispatcher::needsCollision(body0, body1);
}

StepWorld::StepWorld(Impl& impl, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                     btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), impl_(impl) {
    // Bullet's world owns its island manager and frees it as it made it.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = new (btAlignedAlloc(sizeof(IslandManager), 16)) IslandManager(impl);
}

void StepWorld::saveKinematicState(btScalar seconds) {
    for (Proxy* proxy : impl_.moving) {
        btRigidBody* rigid = proxy->rigid;
        if (proxy->inWorld && rigid && rigid->isKinematicObject() &&
            rigid->getActivationState() != ISLAND_SLEEPING)
            rigid->saveKinematicState(seconds);
    }
}

const std::vector<btCollisionObject*>& Impl::IslandBodies() {
    if (islandBodiesStale) {
        islandBodies.clear();
        for (Proxy* proxy : dynamics)
            if (proxy->inWorld && proxy->rigid && !proxy->rigid->isStaticOrKinematicObject())
                islandBodies.push_back(proxy->rigid);
        std::sort(islandBodies.begin(), islandBodies.end(),
                  [](const btCollisionObject* a, const btCollisionObject* b) {
                      return a->getWorldArrayIndex() < b->getWorldArrayIndex();
                  });
        islandBodiesStale = false;
    }
    return islandBodies;
}

void IslandManager::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
    int index = 0;
    for (btCollisionObject* body : impl_.IslandBodies()) {
        body->setIslandTag(index++);
        body->setCompanionId(-1);
        body->setHitFraction(1);
    }
    // Kinematic shapes join no island, but the solver marks them while it works on one.
    for (Proxy* proxy : impl_.moving)
        if (proxy->inWorld && proxy->rigid && proxy->rigid->isKinematicObject()) {
            proxy->rigid->setCompanionId(-1);
            proxy->rigid->setHitFraction(1);
        }
    initUnionFind(index);
    findUnions(dispatcher, world);
}

void IslandManager::storeIslandActivationState(btCollisionWorld*) {
    btUnionFind& islands = getUnionFind();
    int index = 0;
    for (btCollisionObject* body : impl_.IslandBodies()) {
        body->setIslandTag(islands.find(index));
        // Where the body stands in the world's list, which the island building reads.
        islands.getElement(index).m_sz = body->getWorldArrayIndex();
        body->setCompanionId(-1);
        ++index;
    }
    for (Proxy* proxy : impl_.moving)
        if (proxy->inWorld && proxy->rigid && proxy->rigid->isKinematicObject())
            MarkOutsideIslands(*proxy->rigid);
}

void MarkOutsideIslands(btCollisionObject& object) {
    object.setIslandTag(-1);
    object.setCompanionId(-2);
}

void StepWorld::updateAabbs() {
    // Standing shapes sleep, and keep their boxes (they are updated when moved by hand); every
    // other object is a proxy on the moving list.
    for (Proxy* proxy : impl_.moving)
        if (proxy->inWorld && proxy->object->isActive())
            updateSingleAabb(proxy->object.get());
}

void StepWorld::performDiscreteCollisionDetection() {
    btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
    // Must follow the base call, which fills the contact manifolds that Run reads.
    ContactModifier::Run(impl_);
}

}  // namespace engine::physics_detail
