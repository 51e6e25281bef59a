/*
 * Connects a scene object to its locomotion: the component finds the physics controller, binds it
 * together with the transform, steps the movement each frame and raises the landing event.
 * Controller collisions feed back into it as ground slope and as pushes on rigid bodies. The
 * locomotion settings are exposed as if they were fields of the character, and a delayed jump runs
 * as a routine that may outlive the character.
 */
#include "toolkit/character/Character.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ControllerHit.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "toolkit/animation/CharacterAnimator.h"

namespace toolkit {
namespace {

// The angle between a surface normal and up, degrees; 0 for a normal of no length.
float DegreesFromUp(const glm::vec3& normal) {
    float length = glm::length(normal);
    if (length < 1e-15f)
        return 0.0f;
    // The clamp keeps rounding from pushing the cosine past 1, where acos gives NaN. A normal of
    // (0, 1, 1) has 1 / 1.414 = 0.707, which is 45 degrees.
    return glm::degrees(std::acos(std::clamp(normal.y / length, -1.0f, 1.0f)));
}

// Jumps after a wait; holds a handle, not the character, since the character may go first.
engine::Routine JumpAfter(engine::Ref<Character> character, float delaySeconds, float force) {
    co_await engine::Seconds{std::max(delaySeconds, 0.0f)};
    // The character may have been destroyed during the wait, so the handle is tested only after
    // it.
    if (!character)
        co_return;
    int chainIndex = character->GetLocomotion().Jump(force);
    // A negative index means there is no jump to show, so the animator is left alone.
    if (chainIndex >= 0)
        if (CharacterAnimator* animator = character->Animator())
            animator->PlayJump(chainIndex);
}

// Locomotion settings written in files as fields of the character.
template <class M>
void LocomotionField(engine::TypeBuilder<Character, engine::Component>& builder, std::string name,
                     M Locomotion::*member) {
    builder.CustomField(
        std::move(name),
        [member](Character& character, const nlohmann::json& value, engine::FieldReader& reader) {
            return engine::FieldCodec<M>::Read(value, character.GetLocomotion().*member, reader);
        },
        [member](const Character& character) {
            return engine::FieldCodec<M>::Write(character.GetLocomotion().*member);
        });
}

// Indexed by the numeric value of the locomotion mode, so the order must follow that enum.
constexpr std::array<const char*, 4> kModeNames = {"idle", "directional", "target", "turning"};

}  // namespace

bool Character::IsGrounded() const {
    const engine::CharacterController* controller = controller_.Get();
    return controller && controller->IsGrounded();
}

CharacterAnimator* Character::Animator() const {
    return GetObject().GetComponentInChildren<CharacterAnimator>(true);
}

engine::Routine Character::DelayedJump(float delaySeconds, float force) {
    return JumpAfter(engine::Ref<Character>(this), delaySeconds, force);
}

void Character::Awake() {
    controller_.Reset(GetObject().GetComponent<engine::CharacterController>());
    locomotion_.Bind(controller_.Get(), &GetTransform());
}

void Character::Update() {
    MoveCharacter();
}

void Character::MoveCharacter() {
    // Retried every frame, so a controller added after Awake is still picked up; until then the
    // error is logged only once.
    if (!controller_) {
        controller_.Reset(GetObject().GetComponent<engine::CharacterController>());
        locomotion_.Bind(controller_.Get(), &GetTransform());
        if (!controller_) {
            if (!reportedMissingController_)
                engine::Log::Error("Character on " + GetObject().Path() +
                                   " has no CharacterController on its object and cannot move");
            reportedMissingController_ = true;
            return;
        }
    }
    if (std::optional<float> landed = locomotion_.Update(engine::Time::DeltaTime()))
        onLand.Raise(*landed);
}

void Character::OnDestroy() {
    // Stop runs while the controller and transform are still bound; clearing them afterwards
    // leaves locomotion without pointers to a destroyed object.
    locomotion_.Stop();
    locomotion_.Bind(nullptr, nullptr);
}

void Character::OnControllerColliderHit(const engine::ControllerHit& hit) {
    // A push force of zero or less also turns off the slope update below, not just the pushing.
    if (locomotion_.pushForce <= 0.0f)
        return;
    float angle = DegreesFromUp(hit.normal);
    if (angle < 90.0f)
        locomotion_.SetTerrainNormal(hit.normal);
    // Surfaces under 5 degrees count as floor, so a body being stood on is not shoved; above 90
    // degrees the surface faces down.
    if (hit.rigidBody && !hit.rigidBody->isKinematic && angle >= 5.0f && angle <= 90.0f) {
        glm::vec3 velocity = hit.controller ? hit.controller->Velocity() : glm::vec3(0.0f);
        // Dividing by the fixed step makes the impulse of one step independent of its length:
        // speed 4, push force 0.5 and a 0.02 s step give a force of 100, and 100 * 0.02 = 2 = 4 *
        // 0.5.
        hit.rigidBody->AddForce(velocity * locomotion_.pushForce / engine::Time::FixedDeltaTime());
    }
}

void Character::DumpState(nlohmann::json& state) const {
    const Locomotion& locomotion = locomotion_;
    state["mode"] = kModeNames[static_cast<size_t>(locomotion.CurrentMode())];
    state["grounded"] = IsGrounded();
    state["useGravity"] = locomotion.UseGravity();
    state["verticalSpeed"] = locomotion.VerticalSpeed();
    // The key is left out when there is no target, so readers must allow for its absence.
    if (locomotion.HasTarget())
        state["target"] = engine::FieldCodec<glm::vec3>::Write(locomotion.TargetPoint());
}

void Character::Register(engine::ComponentRegistry& registry) {
    registry.AddComponent<Character>("Character", [](auto& builder) {
        LocomotionField(builder, "runSpeed", &Locomotion::runSpeed);
        LocomotionField(builder, "angularSpeed", &Locomotion::angularSpeed);
        LocomotionField(builder, "gravity", &Locomotion::gravity);
        LocomotionField(builder, "maxFallSpeed", &Locomotion::maxFallSpeed);
        LocomotionField(builder, "jumpForce", &Locomotion::jumpForce);
        LocomotionField(builder, "pushForce", &Locomotion::pushForce);
    });
}

}  // namespace toolkit
