/*
 * Turns standing orders into one controller move and one bounded turn per frame. The order methods
 * only record a mode with its data; Update straightens the body, builds the walking step, adds
 * slope and fall, moves the controller, and then settles landing, arrival and heading. Bind has to
 * come first, since without a controller and transform Update does nothing. The mode, vertical
 * speed and airborne flag carry over between frames, while the heading is read back from the
 * transform each time.
 */
#include "toolkit/character/Locomotion.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/CharacterController.h"
#include "engine/physics/CollisionFlags.h"
#include "engine/scene/Transform.h"

namespace toolkit {
namespace {

const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
// Closer than this to the target point counts as there, whatever the arrival distance.
constexpr float kArrivalTolerance = 1e-3f;
// Directions shorter than this are no direction at all.
constexpr float kNoDirection = 1e-6f;

float YawOf(const glm::vec3& direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

// The heading of a transform; `fallback` when its forward points nearly straight up or down.
float ReadYaw(const engine::Transform& transform, float fallback) {
    glm::vec3 forward = transform.Forward();
    // A unit forward within about 11.5 degrees of vertical has too little horizontal part to give
    // a steady heading.
    if (glm::length(glm::vec2(forward.x, forward.z)) < 0.2f)
        return fallback;
    return YawOf(forward);
}

// The signed shortest turn from `from` to `to`, degrees in [-180, 180).
float AngleBetween(float from, float to) {
    // Shifting by 180 before the modulo puts the cut opposite `from`: 350 to 10 gives -160,
    // wrapped to 200, less 180 a turn of 20.
    float delta = std::fmod(to - from + 180.0f, 360.0f);
    if (delta < 0.0f)
        delta += 360.0f;
    return delta - 180.0f;
}

glm::quat YawRotation(float yaw) {
    return glm::angleAxis(glm::radians(yaw), kUp);
}

glm::vec3 Horizontal(const glm::vec3& vector) {
    return {vector.x, 0.0f, vector.z};
}

bool IsUpright(const engine::Transform& transform) {
    return transform.Up().y > 0.99999f;
}

}  // namespace

void Locomotion::Bind(engine::CharacterController* controller, engine::Transform* transform) {
    controller_ = controller;
    transform_ = transform;
    if (transform_)
        yaw_ = ReadYaw(*transform_, 0.0f);
}

void Locomotion::SetDirectionalDirection(const glm::vec3& direction) {
    glm::vec3 flat = Horizontal(direction);
    float length = glm::length(flat);
    if (length < kNoDirection) {
        direction_ = glm::vec3(0.0f);
        if (mode_ == Mode::Directional || mode_ == Mode::Target) {
            mode_ = Mode::Idle;
            onArrive_ = {};
        }
        return;
    }
    // Shortens only, so a short direction stays slow and (1, 0, 1) becomes about (0.71, 0, 0.71)
    // instead of walking 1.41 times too fast.
    direction_ = length > 1.0f ? flat / length : flat;
    mode_ = Mode::Directional;
    onArrive_ = {};
}

void Locomotion::SetTarget(const glm::vec3& point, std::optional<glm::vec3> facing,
                           float arrivalDistance, std::function<void()> onArrive) {
    mode_ = Mode::Target;
    direction_ = glm::vec3(0.0f);
    targetPoint_ = point;
    // Cleared so that an earlier target's facing cannot carry over; a facing with no horizontal
    // part counts as none, as normalizing it would divide by zero.
    targetFacing_.reset();
    if (facing && glm::length(Horizontal(*facing)) >= kNoDirection)
        targetFacing_ = glm::normalize(Horizontal(*facing));
    arrivalDistance_ = std::max(arrivalDistance, 0.0f);
    onArrive_ = std::move(onArrive);
}

void Locomotion::Stop() {
    mode_ = Mode::Idle;
    direction_ = glm::vec3(0.0f);
    onArrive_ = {};
}

void Locomotion::FaceDirection(const glm::vec3& direction) {
    Stop();
    glm::vec3 flat = Horizontal(direction);
    if (glm::length(flat) < kNoDirection)
        return;
    turnYaw_ = YawOf(flat);
    mode_ = Mode::Turning;
}

void Locomotion::SetRotation(const glm::quat& rotation) {
    if (!transform_)
        return;
    transform_->SetRotation(rotation);
    yaw_ = ReadYaw(*transform_, yaw_);
}

void Locomotion::StandUpright() {
    if (!transform_ || IsUpright(*transform_))
        return;
    engine::Transform& transform = *transform_;
    yaw_ = ReadYaw(transform, yaw_);
    // The capsule hangs upright from the origin, so the origin goes straight below the centre.
    glm::vec3 centre = transform.Position();
    // With the capsule centre 1 above the origin and the body tipped towards +x at (0, 0, 0), the
    // centre is at (1, 0, 0) and the origin moves to (1, -1, 0).
    glm::vec3 below(0.0f);
    if (controller_) {
        below = controller_->center * transform.LossyScale();
        centre = transform.TransformPoint(controller_->center);
    }
    transform.SetPositionAndRotation(centre - below, YawRotation(yaw_));
}

int Locomotion::Jump() {
    return Jump(jumpForce);
}

int Locomotion::Jump(float force) {
    if (!controller_ || !controller_->IsActiveAndEnabled() || !IsGrounded())
        return -1;
    verticalSpeed_ = force;
    // airborne_ stays false until the next move ends, so an old slope normal would still bend the
    // take-off; up makes the slope part zero.
    terrainNormal_ = kUp;
    return 0;
}

bool Locomotion::IsGrounded() const {
    return controller_ && controller_->IsGrounded();
}

void Locomotion::SetTerrainNormal(const glm::vec3& normal) {
    float length = glm::length(normal);
    terrainNormal_ = length > kNoDirection ? normal / length : kUp;
}

float Locomotion::ArrivalRadius() const {
    return std::max(arrivalDistance_, kArrivalTolerance);
}

void Locomotion::Arrive() {
    // The mode is settled before the call, so an order given in onArrive replaces this turn.
    if (targetFacing_) {
        turnYaw_ = YawOf(*targetFacing_);
        mode_ = Mode::Turning;
    } else {
        mode_ = Mode::Idle;
    }
    // Taken out first: the call may give the next order.
    std::function<void()> onArrive = std::move(onArrive_);
    onArrive_ = {};
    if (onArrive)
        onArrive();
}

std::optional<float> Locomotion::Update(float deltaTime) {
    velocity_ = glm::vec3(0.0f);
    if (!controller_ || !transform_ || deltaTime <= 0.0f || !controller_->IsActiveAndEnabled())
        return std::nullopt;
    StandUpright();
    engine::Transform& transform = *transform_;
    yaw_ = ReadYaw(transform, yaw_);
    const glm::vec3 start = transform.Position();

    glm::vec3 step(0.0f);
    if (mode_ == Mode::Directional) {
        step = direction_ * runSpeed * deltaTime;
    } else if (mode_ == Mode::Target) {
        glm::vec3 toTarget = Horizontal(targetPoint_ - start);
        float distance = glm::length(toTarget);
        if (distance <= ArrivalRadius()) {
            Arrive();
        } else {
            // The cap stops the step at the point: at 4 units per second, 0.1 s and 0.3 units to
            // go, it is 0.3, not 0.4.
            step = toTarget / distance * std::min(runSpeed * deltaTime, distance);
        }
    }
    std::optional<float> wantedYaw;
    if (glm::length(step) > kNoDirection)
        wantedYaw = YawOf(step);

    // Exact for constant acceleration, so a jump peaks at jumpForce^2 / 2|g| at any frame rate.
    float startSpeed = verticalSpeed_;
    float endSpeed = startSpeed;
    if (useGravity_)
        endSpeed = std::max(startSpeed + gravity * deltaTime, -std::abs(maxFallSpeed));
    verticalSpeed_ = endSpeed;
    glm::vec3 move = step;
    // Walking on a slope follows it instead of stepping off into the air going down.
    if (!airborne_ && useGravity_ && terrainNormal_.y > 0.2f)
        move.y = -(terrainNormal_.x * step.x + terrainNormal_.z * step.z) / terrainNormal_.y;
    // The average of both speeds is used: from 6 with gravity -9.81 over 0.1 s, the speed ends at
    // 5.019 and the rise is about 0.551.
    move.y += 0.5f * (startSpeed + endSpeed) * deltaTime;

    engine::CollisionFlags flags = controller_->Move(move);
    // Measured from where the transform really ended up, so a blocked walk shows its lost speed.
    velocity_ = (transform.Position() - start) / deltaTime;

    std::optional<float> landed;
    if (engine::HasFlag(flags, engine::CollisionFlags::Above) && verticalSpeed_ > 0.0f)
        verticalSpeed_ = 0.0f;
    // The landing speed has to be read before it is zeroed, and zeroing it keeps fall speed from
    // building up while standing.
    if (controller_->IsGrounded()) {
        if (airborne_)
            landed = verticalSpeed_;
        if (verticalSpeed_ < 0.0f)
            verticalSpeed_ = 0.0f;
        airborne_ = false;
    } else {
        if (!airborne_)
            terrainNormal_ = kUp;
        airborne_ = true;
    }

    // Checked again after the move, so a walk that reaches its point arrives, and can begin its
    // final turn, in the same frame.
    if (mode_ == Mode::Target &&
        glm::length(Horizontal(targetPoint_ - transform.Position())) <= ArrivalRadius())
        Arrive();
    if (mode_ == Mode::Turning)
        wantedYaw = turnYaw_;

    float yaw = yaw_;
    // At 720 degrees per second, a frame of 1/60 s turns at most 12 degrees.
    if (wantedYaw)
        yaw = yaw_ + std::clamp(AngleBetween(yaw_, *wantedYaw), -angularSpeed * deltaTime,
                                angularSpeed * deltaTime);
    if (yaw != yaw_) {
        yaw_ = yaw;
        transform.SetRotation(YawRotation(yaw_));
    }
    if (mode_ == Mode::Turning && std::abs(AngleBetween(yaw_, turnYaw_)) < 1e-3f)
        mode_ = Mode::Idle;
    return landed;
}

}  // namespace toolkit
