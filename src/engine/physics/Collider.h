#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/physics/Bounds.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;
class RigidBody;

namespace physics_detail {
struct Impl;
struct Proxy;
}  // namespace physics_detail

// The base of every collider: a shape on an object that takes part in physics while the
// component is enabled and its object active (DESIGN.md section 8). The object's position,
// rotation and scale place the shape; the layer of the object decides what it collides with
// (the layer matrix of assets/project.json) and which queries see it. Without a RigidBody on the
// same object a collider is static; moving its transform by hand (or through a parent) makes it
// a moving collider that carries what rests on it. Fields may be changed at run time. A moving
// collider (one with a body, a controller, one that has been moved) picks the change up at the
// next step; a static one reads its fields when it is enabled, moved, given a new layer, or told
// by FieldsChanged(), so that the level's many static colliders cost nothing while they stand.
// A new layer applies at once. Main thread only.
class Collider : public Component {
public:
    // The kinds of shape.
    enum class ShapeKind { Box, Sphere, Capsule };

    // A shape in its object's local space before scale, as the physics world builds it.
    struct Shape {
        ShapeKind kind = ShapeKind::Box;
        // Centre offset from the object's origin, local units.
        glm::vec3 center{0.0f};
        // Box size along local x, y, z.
        glm::vec3 size{1.0f};
        // Sphere and capsule radius.
        float radius = 0.5f;
        // Capsule length from end to end along local y, caps included.
        float height = 2.0f;
        // True when the shape keeps world axes whatever the object's rotation (controllers).
        bool upright = false;

        bool operator==(const Shape&) const = default;
    };

    ~Collider() override;

    // Shape centre in the object's local space, local units (the object's scale applies).
    glm::vec3 center{0.0f};
    // A trigger does not collide: it reports OnTriggerEnter and OnTriggerExit instead.
    bool isTrigger = false;
    // Contacts of this collider go to the contact modifiers of PhysicsWorld during each step.
    bool modifiableContacts = false;

    // The shape as the physics world sees it (fields validated when the world builds it).
    virtual Shape LocalShape() const = 0;

    // World-space axis-aligned bounds of the shape as placed now (scale applied, bad sizes
    // clamped as the physics world clamps them). Valid on a disabled collider too.
    virtual Bounds WorldBounds() const;
    // Tells the physics world that this collider's fields (shape, trigger flag) changed: it
    // reads them again before the next query or step. Needed for static colliders only.
    void FieldsChanged();

    // Whether a world point lies inside WorldBounds(), faces included.
    bool BoundsContain(const glm::vec3& point) const { return WorldBounds().Contains(point); }

    // A number unique to this collider among all colliders made in this run, growing in
    // creation order; what contact pairs name colliders by.
    int32_t InstanceId() const { return instanceId_; }
    // The enabled rigid body on this collider's own object, or null.
    RigidBody* AttachedRigidBody() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider();

private:
    friend class PhysicsWorld;
    friend struct physics_detail::Impl;
    friend class CharacterController;

    int32_t instanceId_;
    PhysicsWorld* physics_ = nullptr;
    physics_detail::Proxy* proxy_ = nullptr;
};

}  // namespace engine
