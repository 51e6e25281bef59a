/*
 * Moves the player's controller from physics steps and from a per-frame dash routine, and pushes
 * boxes on contact. Each FixedUpdate first resolves box overlaps, then adds the platform drift in
 * LastVelocity, which is cleared on landing either there or in OnLand. Contacts with objects
 * tagged "Box" are handled here, the others by the base class. A dash keeps gravity off while
 * `dashing` is set and restores it once its loop ends. Awake caches the controller and Start the
 * box mask that the overlap tests rely on.
 */
#include "game/player/MyPlayerCharacter.h"

#include <cmath>

#include <glm/gtx/norm.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/Project.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ControllerHit.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/player/ParticleEmitter.h"

namespace game {
namespace {

const glm::vec3 kLeft{-1, 0, 0};
const glm::vec3 kRight{1, 0, 0};
const glm::vec3 kUp{0, 1, 0};
// A dash step that covers less than this share of its length is blocked: the dash ends.
constexpr float kStuckFraction = 0.1f;

// The engine's approximate vector equality.
bool SameVector(const glm::vec3& a, const glm::vec3& b) {
    // The threshold applies to the squared distance, so vectors less than about 1e-5 apart count
    // as equal.
    return glm::length2(a - b) < 9.99999944e-11f;
}

// Degrees between two vectors; 0 when either is too short to have a direction.
float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
    // One root of the product of both squared lengths gives the product of the lengths.
    float lengths = std::sqrt(glm::length2(a) * glm::length2(b));
    if (lengths < 1e-15f)
        return 0.0f;
    // Rounding can carry the quotient just past 1, where acos would return NaN.
    float cosine = glm::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f);
    return glm::degrees(std::acos(cosine));
}

}  // namespace

void MyPlayerCharacter::Awake() {
    PlayerCharacter::Awake();
    characterController = GetObject().GetComponent<engine::CharacterController>();
    particleEmitter = GetObject().GetComponent<ParticleEmitter>();
}

void MyPlayerCharacter::Start() {
    boxMask = engine::Engine::Get().GetProject().LayerMask({"Box"});
    onLand.Attach(this, &MyPlayerCharacter::OnLand);
}

engine::Bounds MyPlayerCharacter::Bounds() {
    if (characterController) {
        bounds.center = GetTransform().Position() + characterController->center;
        // Extents are half sizes: a radius of 0.5 and a height of 2 give (0.25, 1, 0.25).
        bounds.extents = glm::vec3(characterController->radius, characterController->height,
                                   characterController->radius) *
                         0.5f;
    }
    return bounds;
}

engine::Bounds MyPlayerCharacter::ControllerBounds() const {
    return characterController ? characterController->WorldBounds() : engine::Bounds{};
}

void MyPlayerCharacter::FixXOverlap() {
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Find();
    if (!physics || !characterController)
        return;
    engine::Bounds character = ControllerBounds();
    glm::vec3 min = character.Min(), max = character.Max();
    for (engine::Collider* collider :
         physics->OverlapBox(character.center, character.extents, glm::quat(1, 0, 0, 0), boxMask)) {
        engine::Bounds box = collider->WorldBounds();
        if (box.Min().x <= min.x && max.x <= box.Max().x)
            continue;  // spans the whole width
        // The centres decide which side to leave by. With the box's right face at 2.0 and the
        // character's left at 1.8, the move is 0.2 * 1.1 = 0.22 to the right, slightly past
        // touching.
        if (box.center.x < character.center.x && min.x < box.Max().x) {
            characterController->Move({(box.Max().x - min.x) * FixMoveRate, 0, 0});
            // Stops here because `min` and `max` describe the place before the move; a second push
            // would be computed from stale bounds.
            return;
        }
        if (character.center.x < box.center.x && box.Min().x < max.x) {
            characterController->Move({-(max.x - box.Min().x) * FixMoveRate, 0, 0});
            return;
        }
    }
}

void MyPlayerCharacter::FixedUpdate() {
    FixXOverlap();
    if (!characterController)
        return;
    if (characterController->IsGrounded()) {
        // Grounded after a jump from a platform is a landing, even when the landing event comes
        // only later (the drift itself can put the character down between two frames): the
        // platform's motion ends here, or the character would slide on along the ground.
        if (JumpFromPlatform)
            LastVelocity = glm::vec3(0.0f);
        JumpFromPlatform = false;
    }
    // LastVelocity is already a displacement per physics step, so it is not multiplied by the time
    // step.
    if (!SameVector(LastVelocity, glm::vec3(0.0f)))
        characterController->Move(LastVelocity);
}

bool MyPlayerCharacter::BoxIsOnTheHead() {
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Find();
    if (!physics || !characterController)
        return false;
    engine::Bounds character = ControllerBounds();
    for (engine::Collider* collider : physics->OverlapBox(character.center, character.extents,
                                                          GetTransform().Rotation(), boxMask)) {
        engine::Bounds box = collider->WorldBounds();
        // The box must start inside the character's height and end above it. For a character from
        // 0 to 2, a box from 1.9 to 2.9 counts, while one from 0.5 to 1.5 does not.
        if (character.Min().y < box.Min().y && character.Max().y < box.Max().y &&
            box.Min().y < character.Max().y)
            return true;
    }
    return false;
}

float MyPlayerCharacter::XOverlap(const engine::Collider& collider) const {
    float boxWidth = collider.WorldBounds().Size().x;
    float characterWidth = ControllerBounds().Size().x;
    float apart = std::abs(collider.GetTransform().Position().x - GetTransform().Position().x);
    // Half the summed widths minus the distance along x: widths 1 and 2 with positions 1.2 apart
    // give 0.3. A negative result is the gap between them.
    return (boxWidth + characterWidth) / 2.0f - apart;
}

void MyPlayerCharacter::OnLand(float /*verticalSpeed*/) {
    engine::Log::Info("MyPlayerCharacter: OnLand");
    // When FixedUpdate has seen the ground first, the flag is already down and the drift already
    // zeroed, so nothing is left to do.
    if (JumpFromPlatform) {
        JumpFromPlatform = false;
        LastVelocity = glm::vec3(0.0f);
    }
}

void MyPlayerCharacter::OnControllerColliderHit(const engine::ControllerHit& hit) {
    if (!hit.object->CompareTag("Box")) {
        PlayerCharacter::OnControllerColliderHit(hit);
        return;
    }
    // Standing on the box, or under it, pushes nothing.
    if (!IsGrounded() || XOverlap(*hit.collider) > 0.0f)
        return;
    float angle = AngleBetween(hit.normal, kUp);
    if (angle < 90.0f)
        GetLocomotion().SetTerrainNormal(hit.normal);
    // Only normals from 5 to 91 degrees off straight up push: an upright face (90) does, a level
    // top (0) or an underside (180) does not.
    if (angle < 5.0f || angle > 91.0f)
        return;
    engine::RigidBody* body = hit.rigidBody;
    if (!body || body->isKinematic)
        return;
    float apart = hit.object->GetTransform().Position().x - GetTransform().Position().x;
    // The box is driven away from the character, to the right when it stands to the right.
    // Positions level within 1e-5 give no side, hence speed 0.
    float speed = std::abs(apart) <= 1e-5f ? 0.0f : std::copysign(pushSpeed, apart);
    // Replaces the whole velocity, vertical part included, so repeated contacts hold the push
    // speed instead of adding to it.
    body->SetVelocity({speed, 0, 0});
}

void MyPlayerCharacter::DashToDirection(const glm::vec3& direction) {
    DashToDirection(direction, maxDashDistance);
}

void MyPlayerCharacter::DashToDirection(const glm::vec3& direction, float maxDistance) {
    if (dashing)
        return;
    StartRoutine(CoDashToDirection(direction, maxDistance));
}

// The direction is taken by value because the routine outlives the call that started it; a
// reference could dangle after the first wait.
engine::Routine MyPlayerCharacter::CoDashToDirection(glm::vec3 direction, float maxDistance) {
    // Raised before the first wait, so a second request is refused from the start.
    dashing = true;
    if (SameVector(direction, kLeft)) {
        GetLocomotion().SetRotation(engine::EulerToQuat({0, -90, 0}));
    } else if (SameVector(direction, kRight)) {
        GetLocomotion().SetRotation(engine::EulerToQuat({0, 90, 0}));
    }
    // Gravity goes off and the current vertical speed is dropped, or a fall or jump in progress
    // would bend the straight path.
    GetLocomotion().SetGravity(false);
    GetLocomotion().SetVerticalSpeed(0.0f);
    if (particleEmitter)
        particleEmitter->AddDashParticle(SameVector(direction, kUp) ? -90.0f : 0.0f);
    glm::vec3 start = GetTransform().Position();
    // Measures the straight distance from the start. At 0.016 s a frame each step is 1.6 units, so
    // a 20-unit dash takes 13 steps and ends at 20.8 when unhindered.
    while (characterController && glm::distance(start, GetTransform().Position()) < maxDistance) {
        glm::vec3 step = direction * (engine::Time::DeltaTime() * dashVelocity);
        glm::vec3 before = GetTransform().Position();
        engine::CollisionFlags flags = characterController->Move(step);
        // A contact counts only against the direction of travel: a sideways dash along the ground
        // reports Below on the way and still goes on.
        bool wall = engine::HasFlag(flags, engine::CollisionFlags::Sides) && direction.x != 0.0f;
        bool ceiling = engine::HasFlag(flags, engine::CollisionFlags::Above) && direction.y > 0.0f;
        bool floor = engine::HasFlag(flags, engine::CollisionFlags::Below) && direction.y < 0.0f;
        // The controller never turns a sideways move down under what it meets above, so a
        // character that catches a ledge with its head would otherwise hang there, gravity off,
        // refusing every later dash.
        bool stuck =
            glm::length(GetTransform().Position() - before) < kStuckFraction * glm::length(step);
        // A 1.6-unit step that gains less than 0.16 counts as stuck. A zero-length step does not,
        // since the comparison is strict. Breaking out skips the wait, so gravity returns in the
        // same frame.
        if (wall || ceiling || floor || stuck || hitTheSky)
            break;
        co_await engine::NextFrame{};
    }
    dashing = false;
    GetLocomotion().SetGravity(true);
    co_await engine::NextFrame{};
}

void MyPlayerCharacter::OnDestroy() {
    PlayerCharacter::OnDestroy();
    // Raised after the base class has done its own teardown, so listeners get the character in
    // that state.
    OnDestroyEvent.Raise(*this);
}

void MyPlayerCharacter::DumpState(nlohmann::json& state) const {
    PlayerCharacter::DumpState(state);
    state["dashing"] = dashing;
    state["JumpFromPlatform"] = JumpFromPlatform;
    state["LastVelocity"] = {LastVelocity.x, LastVelocity.y, LastVelocity.z};
    state["hitTheSky"] = hitTheSky;
}

}  // namespace game
