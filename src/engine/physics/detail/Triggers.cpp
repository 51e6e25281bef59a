#include <algorithm>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/physics/detail/Cores.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"
#include "engine/scene/Object.h"

namespace engine::physics_detail {
namespace {

// Whether two shapes overlap by a contact point below zero distance: the slow, general test.
struct OverlapTest : btCollisionWorld::ContactResultCallback {
    bool overlapping = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() < 0)
            overlapping = true;
        return 0;
    }
};

// Calls a trigger hook on every live, enabled component of an object.
void Notify(Object& object, void (Component::*hook)(Collider&), const Ref<Collider>& argument) {
    std::vector<Ref<Component>> components;
    components.reserve(object.Components().size());
    for (const auto& component : object.Components())
        components.emplace_back(component.get());
    for (const Ref<Component>& ref : components) {
        Component* component = ref.Get();
        Collider* other = argument.Get();
        if (!component || !other)
            return;
        if (component->IsActiveAndEnabled())
            (component->*hook)(*other);
    }
}

}  // namespace

// Whether a trigger and a collider overlap (touching is not overlapping). Exact, unlike the
// broad phase's fattened boxes that only give the candidates. All our shapes are convex: GJK on
// the shapes without their margins, then the margins, answers it without the penetration depth
// that a contact test would also work out.
bool ShapesOverlap(btCollisionWorld& world, btCollisionObject& a, btCollisionObject& b) {
    btVector3 aMin, aMax;
    ShapeBox(a, aMin, aMax);
    if (ShapeApartFrom(b, aMin, aMax))
        return false;
    // Most pairs are far in or far out: those are answered here, the near ones by Bullet.
    Core coreA, coreB;
    if (CoreOf(*a.getCollisionShape(), a.getWorldTransform(), coreA) &&
        CoreOf(*b.getCollisionShape(), b.getWorldTransform(), coreB)) {
        Clear clear = RoundedOverlap(coreA, coreB);
        if (clear != Clear::Near)
            return clear == Clear::Overlapping;
    }
    auto* shapeA = static_cast<const btConvexShape*>(a.getCollisionShape());
    auto* shapeB = static_cast<const btConvexShape*>(b.getCollisionShape());
    btGjkEpaSolver2::sResults result;
    btVector3 guess = b.getWorldTransform().getOrigin() - a.getWorldTransform().getOrigin();
    if (btGjkEpaSolver2::Distance(shapeA, a.getWorldTransform(), shapeB, b.getWorldTransform(),
                                  guess, result))
        return result.distance < shapeA->getMargin() + shapeB->getMargin();
    if (result.status == btGjkEpaSolver2::sResults::Penetrating)
        return true;
    OverlapTest test;
    world.contactPairTest(&a, &b, test);
    return test.overlapping;
}

void Impl::UpdateTriggers() {
    std::vector<TriggerEvent> exits;
    std::vector<TriggerEvent> enters;
    std::vector<Proxy*> touching;
    for (Proxy* each : triggers) {
        Proxy& trigger = *each;
        if (!trigger.inWorld)
            continue;
        auto* ghost = static_cast<btGhostObject*>(trigger.object.get());
        touching.clear();
        for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i) {
            btCollisionObject* candidate = ghost->getOverlappingObject(i);
            Proxy* other = ProxyOf(candidate);
            if (!other || !other->inWorld || other->kind == ProxyKind::Trigger)
                continue;
            if (ShapesOverlap(*world, *ghost, *candidate))
                touching.push_back(other);
        }
        // The ghost's list order depends on history; ids give the same order every run.
        std::sort(touching.begin(), touching.end(),
                  [](const Proxy* a, const Proxy* b) { return a->id < b->id; });

        std::vector<TriggerContact> next;
        next.reserve(touching.size());
        size_t old = 0;
        for (Proxy* other : touching) {
            while (old < trigger.inside.size() && trigger.inside[old].id < other->id) {
                if (trigger.inside[old].delivered)
                    exits.push_back(
                        {false, Ref<Collider>(trigger.collider), trigger.inside[old].collider});
                ++old;
            }
            if (old < trigger.inside.size() && trigger.inside[old].id == other->id) {
                next.push_back(trigger.inside[old]);
                ++old;
            } else {
                next.push_back({other->id, Ref<Collider>(other->collider), false});
                enters.push_back(
                    {true, Ref<Collider>(trigger.collider), Ref<Collider>(other->collider)});
            }
        }
        for (; old < trigger.inside.size(); ++old)
            if (trigger.inside[old].delivered)
                exits.push_back(
                    {false, Ref<Collider>(trigger.collider), trigger.inside[old].collider});
        trigger.inside = std::move(next);
    }
    // Exits before enters: moving from one volume into the next ends in the new one.
    triggerEvents.insert(triggerEvents.end(), exits.begin(), exits.end());
    triggerEvents.insert(triggerEvents.end(), enters.begin(), enters.end());
}

void Impl::DispatchTriggerEvents() {
    std::vector<TriggerEvent> events;
    events.swap(triggerEvents);
    DispatchEvents(events);
}

void Impl::DispatchEvents(const std::vector<TriggerEvent>& events) {
    for (const TriggerEvent& event : events) {
        Collider* trigger = event.trigger.Get();
        Collider* other = event.other.Get();
        if (!trigger || !other)
            continue;
        if (event.enter) {
            // The pair may have ended (a collider disabled) since the enter was queued.
            Proxy* proxy = trigger->proxy_;
            if (!proxy)
                continue;
            auto it = std::find_if(
                proxy->inside.begin(), proxy->inside.end(),
                [&](const TriggerContact& contact) { return contact.id == other->InstanceId(); });
            if (it == proxy->inside.end() || it->delivered)
                continue;
            it->delivered = true;
            Notify(trigger->GetObject(), &Component::OnTriggerEnter, event.other);
            Notify(other->GetObject(), &Component::OnTriggerEnter, event.trigger);
        } else {
            Notify(trigger->GetObject(), &Component::OnTriggerExit, event.other);
            Notify(other->GetObject(), &Component::OnTriggerExit, event.trigger);
        }
    }
}

void Impl::CollectExits(Proxy& proxy, std::vector<TriggerEvent>& exits) {
    for (const TriggerContact& contact : proxy.inside)
        if (contact.delivered)
            exits.push_back({false, Ref<Collider>(proxy.collider), contact.collider});
    proxy.inside.clear();
    for (Proxy* each : triggers) {
        Proxy& trigger = *each;
        auto it =
            std::find_if(trigger.inside.begin(), trigger.inside.end(),
                         [&](const TriggerContact& contact) { return contact.id == proxy.id; });
        if (it == trigger.inside.end())
            continue;
        if (it->delivered)
            exits.push_back({false, Ref<Collider>(trigger.collider), it->collider});
        trigger.inside.erase(it);
    }
}

}  // namespace engine::physics_detail
