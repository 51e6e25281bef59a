#pragma once

// The three places where the physics layer plugs into Bullet's step.

#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace engine::physics_detail {

// Decides which broad-phase pairs exist: the layer matrix, nothing between two colliders of one
// object, no trigger with a trigger, triggers only with something that moves (one side at
// least), solid pairs only when one side is a dynamic body and the other is not under it
// (checked when the pair starts). Static and kinematic shapes never pair, so the narrow phase
// does no work for them.
class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override;
    static bool Wanted(const Proxy& a, const Proxy& b);
};

// Skips the narrow phase of trigger pairs: they are tested exactly after the step.
class Dispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;
};

// Runs the contact modifiers between the narrow phase and the solver, the only place in a Bullet
// step where contact points exist and have not been solved yet (see PHYSICS-NOTES).
class StepWorld : public btDiscreteDynamicsWorld {
public:
    StepWorld(Impl& impl, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
              btConstraintSolver* solver, btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), impl_(impl) {}

    void performDiscreteCollisionDetection() override;
    // Bullet walks every object to find the awake ones; the physics layer knows what moves, so
    // the level's standing shapes are not looked at.
    void updateAabbs() override;

private:
    Impl& impl_;
};

}  // namespace engine::physics_detail
