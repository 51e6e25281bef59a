#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/physics/Bounds.h"
#include "engine/scene/Ref.h"
#include "toolkit/character/PlayerCharacter.h"

namespace engine {
class CharacterController;
class Collider;
}  // namespace engine

namespace game {

class MovementManager;
class ParticleEmitter;

// The game's player character, on the toolkit's player character: a fast straight dash that stops
// at the first wall, ceiling or floor in its way; a sideways push out of any box it overlaps each
// physics step; the head test for boxes; the direct push of boxes walked into; the drift a
// moving platform hands to a character that leaves it in the air; and an event when it is
// destroyed. Needs a CharacterController and a ParticleEmitter on its object and the physics layer
// "Box". Distances are world units, speeds units per second.
class MyPlayerCharacter : public toolkit::PlayerCharacter {
public:
    // Speed given to a box pushed from the side.
    static constexpr float pushSpeed = 4.0f;
    // Dash speed.
    static constexpr float dashVelocity = 100.0f;
    // Factor applied to a sideways push out of a box.
    static constexpr float FixMoveRate = 1.1f;
    // Dash length of DashToDirection(direction).
    static constexpr float maxDashDistance = 20.0f;

    // Set by the moving platforms when the character leaves one in the air.
    bool JumpFromPlatform = false;
    // The platform's last displacement per physics step, applied every step until a landing
    // clears it.
    glm::vec3 LastVelocity{0.0f};
    // The controller on this object; cached at creation.
    engine::Ref<engine::CharacterController> characterController;
    // True while a dash runs.
    bool dashing = false;
    // The level's movement manager; assigned by it at its start.
    engine::Ref<MovementManager> movement;
    // Set when the sky plane takes the character out of play; ends a running dash.
    bool hitTheSky = false;
    // Raised once, with this character, when its object is destroyed.
    engine::Event<MyPlayerCharacter&> OnDestroyEvent;

    // The box the platforms and the level rotation use: centred on the capsule, as wide and deep
    // as its radius and as tall as its height.
    engine::Bounds Bounds();
    // Pushes the character sideways out of the first box it overlaps (at most one push).
    void FixXOverlap();
    // Whether a box rests on the character's head.
    bool BoxIsOnTheHead();
    // Dashes `maxDashDistance` along `direction` (a unit axis: left, right, up or down);
    // ignored while a dash runs.
    void DashToDirection(const glm::vec3& direction);
    // The same over `maxDistance` units. The dash runs once per frame from this call on; it
    // ends at that distance (overshooting by at most one frame's step), at the first wall for a
    // sideways dash, ceiling for a dash up or floor for a dash down, when it is blocked, or when
    // the character has hit the sky.
    void DashToDirection(const glm::vec3& direction, float maxDistance);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnControllerColliderHit(const engine::ControllerHit& hit) override;
    void DumpState(nlohmann::json& state) const override;

private:
    engine::Routine CoDashToDirection(glm::vec3 direction, float maxDistance);
    float XOverlap(const engine::Collider& collider) const;
    void OnLand(float verticalSpeed);
    engine::Bounds ControllerBounds() const;

    engine::Bounds bounds;
    uint32_t boxMask = 0;
    engine::Ref<ParticleEmitter> particleEmitter;
};

}  // namespace game
