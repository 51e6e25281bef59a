#pragma once

#include <glm/glm.hpp>

namespace engine {

class CharacterController;
class Collider;
class Object;
class RigidBody;

// One collider met by a CharacterController::Move, handed to
// Component::OnControllerColliderHit on the controller's object after the move. The pointers
// are valid for the duration of the call only; keep a Ref to hold on to any of them.
struct ControllerHit {
    // The controller that moved; never null.
    CharacterController* controller = nullptr;
    // The collider that was met; never null.
    Collider* collider = nullptr;
    // The object of that collider; never null.
    Object* object = nullptr;
    // The rigid body on that object, or null for a collider without one.
    RigidBody* rigidBody = nullptr;
    // World point of contact on the collider's surface.
    glm::vec3 point{0.0f};
    // Unit surface normal at the point, pointing out of the collider towards the controller.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    // Unit direction of the whole move (zero for a zero move).
    glm::vec3 moveDirection{0.0f};
    // World units the controller had travelled in this sweep when it met the collider.
    float moveLength = 0.0f;
};

}  // namespace engine
