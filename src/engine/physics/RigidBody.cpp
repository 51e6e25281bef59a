/*
 * Collects what is asked of a body and reports how it moves. No setter here touches the Bullet
 * body: requests wait in pending fields, and the velocity readers answer from those first, then
 * from Bullet, then with zero. Non-finite input is logged and dropped. Enabling and disabling
 * attach the component to the physics world and detach it.
 */
#include "engine/physics/RigidBody.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"
#include "engine/scene/Object.h"

namespace engine {

using physics_detail::IsFinite;
using physics_detail::ToGlm;

namespace {

bool Check(const RigidBody& body, const char* operation, bool finite) {
    if (!finite)
        Log::Error(body.GetObject().Path() + ": RigidBody." + operation +
                   ": ignored a non-finite value");
    return finite;
}

}  // namespace

RigidBody::~RigidBody() {
    if (physics_)
        physics_->BodyRemoved(*this);
}

void RigidBody::OnEnable() {
    if (!physics_)
        physics_ = PhysicsWorld::Find();
    if (physics_)
        physics_->BodyChanged(*this);
}

void RigidBody::OnDisable() {
    if (!physics_)
        return;
    // Cleared before the call, so that the destructor finds null and does not report the removal
    // twice.
    PhysicsWorld* physics = physics_;
    physics_ = nullptr;
    physics->BodyRemoved(*this);
}

glm::vec3 RigidBody::Velocity() const {
    if (pendingVelocity_)
        return *pendingVelocity_;
    if (proxy_ && proxy_->rigid)
        return ToGlm(proxy_->rigid->getLinearVelocity());
    return glm::vec3(0.0f);
}

void RigidBody::SetVelocity(const glm::vec3& velocity) {
    if (!Check(*this, "SetVelocity", IsFinite(velocity)) || isKinematic)
        return;
    pendingVelocity_ = velocity;
}

glm::vec3 RigidBody::AngularVelocity() const {
    if (pendingAngularVelocity_)
        return *pendingAngularVelocity_;
    // Bullet keeps radians: pi per second there reads as 180 here.
    if (proxy_ && proxy_->rigid)
        return glm::degrees(ToGlm(proxy_->rigid->getAngularVelocity()));
    return glm::vec3(0.0f);
}

void RigidBody::SetAngularVelocity(const glm::vec3& degreesPerSecond) {
    if (!Check(*this, "SetAngularVelocity", IsFinite(degreesPerSecond)) || isKinematic)
        return;
    pendingAngularVelocity_ = degreesPerSecond;
}

void RigidBody::AddAcceleration(const glm::vec3& acceleration) {
    if (Check(*this, "AddAcceleration", IsFinite(acceleration)) && physics_)
        acceleration_ += acceleration;
}

// Calls add up: two forces of 3 along x leave 6. Without an attached world the force is dropped,
// whereas SetVelocity and MovePosition keep their request.
void RigidBody::AddForce(const glm::vec3& force) {
    if (Check(*this, "AddForce", IsFinite(force)) && physics_)
        force_ += force;
}

void RigidBody::MovePosition(const glm::vec3& position) {
    if (Check(*this, "MovePosition", IsFinite(position)))
        targetPosition_ = position;
}

void RigidBody::MoveRotation(const glm::quat& rotation) {
    if (!Check(*this, "MoveRotation", IsFinite(rotation)))
        return;
    float length = glm::length(rotation);
    // The target is kept at unit length, so a quaternion of length 2 is halved. One too short to
    // give a rotation is dropped without a log line, and an earlier target stands.
    if (length > 1e-6f)
        targetRotation_ = rotation / length;
}

bool RigidBody::IsSimulated() const {
    return proxy_ && proxy_->kind == physics_detail::ProxyKind::Dynamic;
}

bool RigidBody::IsSleeping() const {
    return IsSimulated() && proxy_->rigid && !proxy_->rigid->isActive();
}

void RigidBody::DumpState(nlohmann::json& state) const {
    glm::vec3 velocity = Velocity();
    state["velocity"] = {velocity.x, velocity.y, velocity.z};
}

}  // namespace engine
