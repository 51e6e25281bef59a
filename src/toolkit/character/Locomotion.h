#pragma once

#include <functional>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class CharacterController;
class Transform;
}  // namespace engine

namespace toolkit {

// How a character moves (DESIGN.md section 10): it walks in a direction or to a point, turns
// towards where it goes, falls under its own gravity and jumps, all through the character
// controller, which it moves once per frame from its Character's Update. Walks are horizontal:
// targets and directions lose their y. At most one order is followed at a time: a direction, a
// target, or a turn to face; each new order replaces the last. Vertical motion is independent
// of the orders. Characters stay upright: a tilt handed down by a parent is taken out at the next
// frame, before its move, turning about the middle of the capsule so the body stays where the
// parent carried it. Units: world units, seconds, degrees. Owned by its Character; main thread
// only.
class Locomotion {
public:
    // What the character is doing with its feet.
    enum class Mode {
        // Standing (it may still fall).
        Idle,
        // Walking along the direction given to SetDirectionalDirection.
        Directional,
        // Walking to the point given to SetTarget.
        Target,
        // Turning on the spot to a facing.
        Turning,
    };

    // Walking speed, units per second. At 60 frames per second one frame's step of the default
    // stays well under 0.1 units.
    float runSpeed = 4.0f;
    // How fast the character turns, degrees per second.
    float angularSpeed = 720.0f;
    // Vertical acceleration while gravity is on, units per second squared (negative pulls down).
    float gravity = -9.81f;
    // The fastest fall, units per second (a positive number).
    float maxFallSpeed = 20.0f;
    // The upward speed a jump starts with, units per second: the jump rises jumpForce^2 / 2|g|.
    float jumpForce = 6.0f;
    // How hard the character pushes the loose rigid bodies it walks into (0: not at all), and
    // whether it follows the ground's normal at all; see Character::OnControllerColliderHit.
    float pushForce = 0.0f;

    // Attaches to the controller it moves and the transform it turns; both outlive it.
    void Bind(engine::CharacterController* controller, engine::Transform* transform);

    // Walks along `direction` (its length, up to 1, scales the speed); a zero direction stands
    // still and cancels a walk to a target (a turn to face goes on).
    void SetDirectionalDirection(const glm::vec3& direction);
    // The direction last given (zero unless walking along one).
    glm::vec3 DirectionalDirection() const { return direction_; }
    // Walks to `point` (its y is ignored) until it is within `arrivalDistance` units, then stops,
    // calls `onArrive` once (may be empty; it must not outlive what it captures) and turns to
    // face `facing` when given. Turns towards the point while walking. A walk that is blocked
    // goes on pressing until another order comes.
    void SetTarget(const glm::vec3& point, std::optional<glm::vec3> facing, float arrivalDistance,
                   std::function<void()> onArrive = {});
    // Whether a walk to a target is under way, and its point.
    bool HasTarget() const { return mode_ == Mode::Target; }
    glm::vec3 TargetPoint() const { return targetPoint_; }
    // Stops where it stands: no more walking or turning, no arrival call, no final facing.
    void Stop();
    // Turns on the spot to face `direction` (its y is ignored), ending any walk.
    void FaceDirection(const glm::vec3& direction);
    // Sets the world rotation at once; the current order carries on (a walk turns back
    // towards its way).
    void SetRotation(const glm::quat& rotation);
    // What the character is doing now.
    Mode CurrentMode() const { return mode_; }
    // Takes a tilt out at once: stands the character upright about the centre of its capsule
    // (its origin without a controller), keeping its heading. Nothing happens when it is upright.
    void StandUpright();

    // Jumps with `jumpForce` when the controller stands on ground. Returns the jump-chain index
    // (0: a jump from the ground, the only kind there is) or -1 when it could not jump.
    int Jump();
    // The same with another upward speed, units per second.
    int Jump(float force);

    // Whether the controller's last move ended on ground (false before Bind).
    bool IsGrounded() const;

    // Whether gravity pulls the character; switching it off keeps the vertical speed as it is.
    void SetGravity(bool useGravity) { useGravity_ = useGravity; }
    bool UseGravity() const { return useGravity_; }
    // Vertical speed, units per second, positive up; writing it takes effect in the next move.
    float VerticalSpeed() const { return verticalSpeed_; }
    void SetVerticalSpeed(float speed) { verticalSpeed_ = speed; }
    // The normal of the ground underfoot (unit length; up when unknown). Walks on the ground
    // follow its slope. Reset to up whenever the character leaves the ground.
    glm::vec3 TerrainNormal() const { return terrainNormal_; }
    void SetTerrainNormal(const glm::vec3& normal);

    // The velocity of the last move this locomotion made, units per second (zero when it did
    // not move the controller last frame).
    glm::vec3 Velocity() const { return velocity_; }

    // One frame: turns, walks and falls by `deltaTime` seconds, moving the controller once.
    // Returns the vertical speed (units per second, negative down) when this move landed the
    // character after it had been in the air.
    std::optional<float> Update(float deltaTime);

private:
    void Arrive();
    float ArrivalRadius() const;

    engine::CharacterController* controller_ = nullptr;
    engine::Transform* transform_ = nullptr;
    Mode mode_ = Mode::Idle;
    glm::vec3 direction_{0.0f};
    glm::vec3 targetPoint_{0.0f};
    std::optional<glm::vec3> targetFacing_;
    float arrivalDistance_ = 0.0f;
    std::function<void()> onArrive_;
    // Heading about the vertical axis, degrees (0 faces +z, 90 faces +x), and the one a turn
    // goes to.
    float yaw_ = 0.0f;
    float turnYaw_ = 0.0f;
    float verticalSpeed_ = 0.0f;
    bool useGravity_ = true;
    glm::vec3 terrainNormal_{0.0f, 1.0f, 0.0f};
    glm::vec3 velocity_{0.0f};
    // Whether the last move of this locomotion ended in the air.
    bool airborne_ = false;
    bool yawKnown_ = false;
};

}  // namespace toolkit
