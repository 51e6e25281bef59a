#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionFlags.h"

namespace engine {

// A capsule that moves only when told, by Move(displacement): it slides along what it meets,
// climbs steps up to stepOffset and walkable slopes up to slopeLimit, and keeps skinWidth away
// from every surface. The capsule stays upright whatever the object's rotation; the object's
// origin is usually at the feet with `center` half the height above it. Every collider met during
// a move reaches the object's components as OnControllerColliderHit after the move. Dynamic
// bodies collide with the capsule as with a kinematic body, and it never pushes them by itself.
// Disabled, it neither moves nor collides and leaves every trigger volume. `isTrigger` does not
// apply. Fields may change at run time (crouching changes height and center). Main thread only.
class CharacterController : public Collider {
public:
    CharacterController();

    // Capsule radius, local units; must be positive (reported and clamped otherwise).
    float radius = 0.35f;
    // Capsule length from end to end, local units; at least twice the radius (reported and
    // raised to it otherwise).
    float height = 1.8f;
    // The gap kept between the capsule and every surface, world units.
    float skinWidth = 0.02f;
    // The highest ledge, world units, that a grounded sideways move climbs without a jump.
    float stepOffset = 0.3f;
    // Steepest ground, degrees from level, that counts as below (ground) and is walked up.
    float slopeLimit = 45.0f;
    // Per world axis: the capsule never moves along it. A move loses that part of its
    // displacement, a slide never turns onto it, and the push out of something the capsule
    // overlaps keeps off it, even when the shortest way out lies along it (then the capsule is
    // pushed the longer way along the free axes, or, when that is more than five times as far,
    // left where it is). A side-view character locks z and so never leaves its plane.
    glm::bvec3 lockPosition{false, false, false};

    // Moves by a world displacement (units), sliding along what it meets; returns what the move
    // touched. A non-finite displacement is reported and ignored. Does nothing while disabled.
    CollisionFlags Move(const glm::vec3& displacement);
    // Whether the last move ended on ground (touching below, or ground within the skin under
    // the capsule).
    bool IsGrounded() const { return grounded_; }
    // The flags of the last move.
    CollisionFlags LastCollisionFlags() const { return flags_; }
    // The displacement of the last move divided by the frame time, units per second.
    glm::vec3 Velocity() const { return velocity_; }

    Shape LocalShape() const override;

    void OnDisable() override;
    void DumpState(nlohmann::json& state) const override;

private:
    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    glm::vec3 velocity_{0.0f};
};

}  // namespace engine
