#pragma once

// The three places where the physics layer plugs into Bullet's step.

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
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

// The marks Bullet gives every object outside its islands at each step (static and kinematic
// ones): given once to what never moves, since nothing else changes them.
void MarkOutsideIslands(btCollisionObject& object);

// Bullet's islands, built from the dynamic bodies alone. Bullet walks every object of the world
// twice a step to number its bodies and to store their islands, though what stands still (and
// kinematic shapes) only ever gets the same marks; at sixteen levels' worth of boxes those walks
// pushed the rest of a step out of the cache. The bodies are numbered in the world's own order,
// as Bullet numbers them, so that the islands and the order the solver sees are Bullet's.
class IslandManager : public btSimulationIslandManager {
public:
    explicit IslandManager(Impl& impl) : impl_(impl) {}

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
    void storeIslandActivationState(btCollisionWorld* world) override;

private:
    Impl& impl_;
};

// Runs the contact modifiers between the narrow phase and the solver, the only place in a Bullet
// step where contact points exist and have not been solved yet (see PHYSICS-NOTES).
class StepWorld : public btDiscreteDynamicsWorld {
public:
    StepWorld(Impl& impl, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
              btConstraintSolver* solver, btCollisionConfiguration* configuration);

    void performDiscreteCollisionDetection() override;
    // Bullet walks every object to find the awake ones; the physics layer knows what moves, so
    // the level's standing shapes are not looked at.
    void updateAabbs() override;
    // The same for the kinematic shapes whose velocity Bullet works out from their last move.
    void saveKinematicState(btScalar seconds) override;

private:
    Impl& impl_;
};

}  // namespace engine::physics_detail
