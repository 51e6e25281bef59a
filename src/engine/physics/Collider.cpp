/*
 * Ties a collider's enabled life to its registration with the physics world and turns the box,
 * sphere and capsule fields into a common Shape. OnEnable stores the world in physics_ and
 * registers; OnDisable and the destructor undo that. A null physics_ makes FieldsChanged,
 * OnDisable and the destructor do nothing to the world.
 */
#include "engine/physics/Collider.h"

#include <atomic>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"
#include "engine/scene/Object.h"

namespace engine {
namespace {

// Ids grow over the whole run so that creation order decides between any two colliders.
std::atomic<int32_t> gNextColliderId{1};

}  // namespace

// fetch_add returns the value before the addition, so the first collider gets 1 and the next 2.
Collider::Collider() : instanceId_(gNextColliderId.fetch_add(1)) {}

Collider::~Collider() {
    // Without hooks (the world is going away, or the component was never enabled): no notices.
    if (physics_)
        physics_->Unregister(*this, false);
}

Bounds Collider::WorldBounds() const {
    const Transform& transform = GetTransform();
    // Scale goes in first, since both the pose and the bounds are worked out from the scaled
    // shape.
    physics_detail::WorldShape shape =
        physics_detail::ScaleShape(LocalShape(), transform.LossyScale());
    return physics_detail::ShapeBounds(
        shape, physics_detail::ShapePose(shape, transform.Position(), transform.Rotation()));
}

void Collider::FieldsChanged() {
    if (!physics_ || !proxy_)
        return;
    // Only marks and queues the proxy; the fields are not read here.
    proxy_->checkFields = true;
    physics_->Internals().Queue(*proxy_);
}

RigidBody* Collider::AttachedRigidBody() const {
    RigidBody* body = GetObject().GetComponent<RigidBody>();
    return body && body->IsActiveAndEnabled() ? body : nullptr;
}

void Collider::OnEnable() {
    if (physics_)
        return;
    // Without an engine context this is null, and the collider stays unregistered.
    physics_ = PhysicsWorld::Find();
    if (physics_)
        physics_->Register(*this);
}

void Collider::OnDisable() {
    if (!physics_)
        return;
    PhysicsWorld* physics = physics_;
    // Cleared before Unregister, so that a nested OnDisable or FieldsChanged during that call
    // finds the collider already detached.
    physics_ = nullptr;
    physics->Unregister(*this, true);
}

Collider::Shape BoxCollider::LocalShape() const {
    Shape shape;
    shape.kind = ShapeKind::Box;
    shape.center = center;
    shape.size = size;
    return shape;
}

Collider::Shape SphereCollider::LocalShape() const {
    // Size and height keep their Shape defaults, so they never make two spheres compare unequal.
    Shape shape;
    shape.kind = ShapeKind::Sphere;
    shape.center = center;
    shape.radius = radius;
    return shape;
}

Collider::Shape CapsuleCollider::LocalShape() const {
    Shape shape;
    shape.kind = ShapeKind::Capsule;
    shape.center = center;
    shape.radius = radius;
    shape.height = height;
    return shape;
}

}  // namespace engine
