#pragma once

#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;

namespace physics_detail {
struct Impl;
struct Proxy;
}  // namespace physics_detail

// Makes the first solid collider on its own object a simulated body (DESIGN.md section 8).
// Dynamic bodies move under gravity, forces and contacts and write their pose back to the
// transform after each step; kinematic bodies move only where they are told (MovePosition,
// MoveRotation, or their transform) and push dynamic bodies out of their way, carrying what rests
// on them. Other colliders of the object and of the objects under it (triggers, further shapes)
// follow the body without colliding with it. A body whose parent moves is carried with it.
// Disabling or removing the component leaves the collider as a static one. Without a solid collider
// on the object the body is not simulated. A resting dynamic body sleeps (IsSleeping) and wakes
// whenever what holds it changes. Fields may be changed at run time; they apply before the
// next query or step. Main thread only.
class RigidBody : public Component {
public:
    // Kilograms, for dynamic bodies; must be positive (a non-positive mass is reported and 1 is
    // used).
    float mass = 1.0f;
    // Kinematic: moved only by MovePosition/MoveRotation or the transform, never by contacts.
    bool isKinematic = false;
    // Whether the world's gravity acts on this body.
    bool useGravity = true;
    // Fraction of the linear velocity lost per second, 0..1.
    float drag = 0.0f;
    // Fraction of the angular velocity lost per second, 0..1.
    float angularDrag = 0.05f;
    // Per world axis (x, y, z): true holds the position on that axis against contacts and forces.
    glm::bvec3 lockPosition{false};
    // Per world axis (x, y, z): true stops rotation about that axis.
    glm::bvec3 lockRotation{false};

    ~RigidBody() override;

    // World velocity of the body, units per second (kinematic bodies: the velocity of their
    // last step's move).
    glm::vec3 Velocity() const;
    // Sets the velocity of a dynamic body, units per second; ignored on kinematic bodies.
    void SetVelocity(const glm::vec3& velocity);
    // Angular velocity about the world axes, degrees per second.
    glm::vec3 AngularVelocity() const;
    // Sets the angular velocity of a dynamic body, degrees per second.
    void SetAngularVelocity(const glm::vec3& degreesPerSecond);
    // Adds an acceleration (units per second squared) for the coming step only: the same change
    // of velocity whatever the mass. Call it every step for a lasting acceleration.
    void AddAcceleration(const glm::vec3& acceleration);
    // Adds a force (newtons) at the centre of mass for the coming step only.
    void AddForce(const glm::vec3& force);
    // Moves the body to this world position during the coming step (kinematic bodies carry what
    // rests on them; dynamic bodies are placed there). The transform follows after the step.
    void MovePosition(const glm::vec3& position);
    // Turns the body to this world rotation during the coming step, like MovePosition.
    void MoveRotation(const glm::quat& rotation);
    // Whether the body is dynamic and simulated now.
    bool IsSimulated() const;
    // Whether the body rests asleep: after two seconds nearly still it is left out of the
    // simulation until something wakes it (its support moves, goes or changes, anything solid
    // moves into it, a velocity, force or move is asked of it, gravity changes).
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    void DumpState(nlohmann::json& state) const override;

private:
    friend class PhysicsWorld;
    friend struct physics_detail::Impl;

    void NotifyPhysics();

    PhysicsWorld* physics_ = nullptr;
    physics_detail::Proxy* proxy_ = nullptr;
    // Requests made before the body exists in the physics world, or for the coming step.
    std::optional<glm::vec3> pendingVelocity_;
    std::optional<glm::vec3> pendingAngularVelocity_;
    glm::vec3 acceleration_{0.0f};
    glm::vec3 force_{0.0f};
    std::optional<glm::vec3> targetPosition_;
    std::optional<glm::quat> targetRotation_;
};

}  // namespace engine
