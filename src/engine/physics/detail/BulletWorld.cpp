#include "engine/physics/detail/BulletWorld.h"

#include "engine/scene/Object.h"

namespace engine::physics_detail {
namespace {

const Proxy* ProxyOfHandle(const btBroadphaseProxy* handle) {
    return ProxyOf(static_cast<const btCollisionObject*>(handle->m_clientObject));
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                         btBroadphaseProxy* proxy1) const {
    const Proxy* a = ProxyOfHandle(proxy0);
    const Proxy* b = ProxyOfHandle(proxy1);
    if (!a || !b)
        return (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) &&
               (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask);
    return Wanted(*a, *b);
}

bool PairFilter::Wanted(const Proxy& a, const Proxy& b) {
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
    const Proxy* a = ProxyOf(body0);
    const Proxy* b = ProxyOf(body1);
    if ((a && a->kind == ProxyKind::Trigger) || (b && b->kind == ProxyKind::Trigger))
        return false;
    return btCollisionDispatcher::needsCollision(body0, body1);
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
    ContactModifier::Run(impl_);
}

}  // namespace engine::physics_detail
