/*
 * Gives the component registry the field tables of the physics components, binding each key to a
 * member of the C++ class. Plain members go through Field, while the per-axis locks go through
 * CustomField with the ReadAxes and WriteAxes pair. The box, sphere and capsule tables start from
 * the shared ColliderFields; the controller lists its own.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

// Per-axis switches are written as three booleans: [x, y, z].
bool ReadAxes(const nlohmann::json& value, glm::bvec3& out, FieldReader& reader) {
    // Anything but an array of exactly three is reported and refused, so [true, false] does not
    // pass with z left at a default.
    if (!value.is_array() || value.size() != 3) {
        reader.Expected("three booleans [x, y, z]", value);
        return false;
    }
    // Filled first and copied to `out` only once all three entries have been read: if the third
    // fails, the member keeps its old value on every axis instead of taking the first two.
    glm::bvec3 axes;
    for (int axis = 0; axis < 3; ++axis) {
        // Lives for one pass of the loop, so the reader is scoped to this index only while this
        // element is read.
        FieldReader::Scope scope(reader, static_cast<size_t>(axis));
        if (!FieldCodec<bool>::Read(value[axis], axes[axis], reader))
            return false;
    }
    out = axes;
    return true;
}

nlohmann::json WriteAxes(const glm::bvec3& axes) {
    // Three booleans in braces make a JSON array, the form ReadAxes accepts: a lock on z alone is
    // written as [false, false, true].
    return {axes.x, axes.y, axes.z};
}

// A template because each builder is typed by its concrete component, though the members belong to
// Collider. Returns the builder so that the caller can chain the fields of its own shape.
template <class T>
TypeBuilder<T, Component>& ColliderFields(TypeBuilder<T, Component>& type) {
    return type.Field("center", &Collider::center)
        .Field("isTrigger", &Collider::isTrigger)
        .Field("modifiableContacts", &Collider::modifiableContacts);
}

}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.AddComponent<BoxCollider>(
        "BoxCollider", [](auto& box) { ColliderFields(box).Field("size", &BoxCollider::size); });

    registry.AddComponent<SphereCollider>("SphereCollider", [](auto& sphere) {
        ColliderFields(sphere).Field("radius", &SphereCollider::radius);
    });

    registry.AddComponent<CapsuleCollider>("CapsuleCollider", [](auto& capsule) {
        ColliderFields(capsule)
            .Field("radius", &CapsuleCollider::radius)
            .Field("height", &CapsuleCollider::height);
    });

    // Does not use ColliderFields, because isTrigger has no meaning for a controller. A field
    // added to that helper therefore has to be added here by hand if controllers need it too.
    registry.AddComponent<CharacterController>("CharacterController", [](auto& type) {
        type.Field("center", &Collider::center)
            .Field("radius", &CharacterController::radius)
            .Field("height", &CharacterController::height)
            .Field("skinWidth", &CharacterController::skinWidth)
            .Field("stepOffset", &CharacterController::stepOffset)
            .Field("slopeLimit", &CharacterController::slopeLimit)
            .CustomField(
                "lockPosition",
                [](CharacterController& controller, const nlohmann::json& value,
                   FieldReader& reader) {
                    // The result is passed on, so a malformed value counts as a failed read of
                    // this field.
                    return ReadAxes(value, controller.lockPosition, reader);
                },
                [](const CharacterController& controller) {
                    return WriteAxes(controller.lockPosition);
                })
            .Field("modifiableContacts", &Collider::modifiableContacts);
    });

    // Both locks share one format but are separate members: [true, false, true] under lockRotation
    // sets x and z there and leaves lockPosition alone.
    registry.AddComponent<RigidBody>("RigidBody", [](auto& type) {
        type.Field("mass", &RigidBody::mass)
            .Field("isKinematic", &RigidBody::isKinematic)
            .Field("useGravity", &RigidBody::useGravity)
            .Field("drag", &RigidBody::drag)
            .Field("angularDrag", &RigidBody::angularDrag)
            .CustomField(
                "lockPosition",
                [](RigidBody& body, const nlohmann::json& value, FieldReader& reader) {
                    return ReadAxes(value, body.lockPosition, reader);
                },
                [](const RigidBody& body) { return WriteAxes(body.lockPosition); })
            .CustomField(
                "lockRotation",
                [](RigidBody& body, const nlohmann::json& value, FieldReader& reader) {
                    return ReadAxes(value, body.lockRotation, reader);
                },
                [](const RigidBody& body) { return WriteAxes(body.lockRotation); });
    });
}

}  // namespace engine
