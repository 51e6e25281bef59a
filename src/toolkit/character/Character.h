#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "toolkit/character/Locomotion.h"

namespace engine {
class CharacterController;
class ComponentRegistry;
}  // namespace engine

namespace toolkit {

class CharacterAnimator;

// A character of the toolkit (DESIGN.md section 10): it stands on the engine's
// CharacterController on its own object and moves through its Locomotion, once per frame in
// Update. The locomotion's settings are this component's fields in files: "runSpeed",
// "angularSpeed", "gravity", "maxFallSpeed", "jumpForce", "pushForce". Game characters derive
// from it (or from PlayerCharacter) and call the base's Awake, OnDestroy and
// OnControllerColliderHit where they override them; a derived type's registration starts its
// table with engine::InheritFrom<Character>(type) to keep the fields. Main thread only.
class Character : public engine::Component {
public:
    // Raised once each time the character touches ground after being in the air, with the
    // vertical speed it landed at (units per second, negative down).
    engine::Event<float> onLand;

    // The locomotion; owned by this character.
    Locomotion& GetLocomotion() { return locomotion_; }
    const Locomotion& GetLocomotion() const { return locomotion_; }
    // The controller on this object, or null when there is none.
    engine::CharacterController* Controller() const { return controller_.Get(); }
    // Whether the controller's last move ended on ground.
    bool IsGrounded() const;
    // The animator on this object or below it, or null.
    CharacterAnimator* Animator() const;

    // A routine that waits `delaySeconds` (0 still waits for the routine pass of the frame),
    // then jumps with `force` upward speed (units per second) and, when the jump is made and
    // there is an animator, plays it. Start it on a component (StartRoutine) or await it from a
    // running routine; it does nothing once the character is gone.
    engine::Routine DelayedJump(float delaySeconds, float force);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // The default handling of what the controller meets, when pushForce is above 0: ground
    // less than 90 degrees from up becomes the terrain normal, and a loose (non-kinematic)
    // rigid body met at 5 to 90 degrees from up is pushed with the controller's velocity times
    // pushForce divided by the physics step, as a force for one step.
    void OnControllerColliderHit(const engine::ControllerHit& hit) override;
    void DumpState(nlohmann::json& state) const override;

    // Registers "Character" and its fields.
    static void Register(engine::ComponentRegistry& registry);

protected:
    // Moves the character for this frame (what Update does); derived Updates call it.
    void MoveCharacter();

private:
    Locomotion locomotion_;
    engine::Ref<engine::CharacterController> controller_;
    bool reportedMissingController_ = false;
};

}  // namespace toolkit
