#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/assets/EnumNames.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class BoxCollider;
class CharacterController;
class RigidBody;
}  // namespace engine

namespace game {

// A moving platform driven through a kinematic rigid body on its object: back and forth along
// one world axis between `min` and `max` with a rest of `stopTime` at each end, eased by a cosine
// (`sin`) or a smoothstep, within the speed limit `velocity`. Its clock starts at 0, so it first
// heads for `min`. Each physics step it sweeps its own box once against the "Collidable" layer
// (leaving out itself and what it carries) and stops short of what is in its way. Its one rider
// (`player`, set by MovingPlatformTriggerHandler_rb) is pushed through the character controller,
// so that a wall stops the rider while the platform goes on. Units as MovingPlatform's. Bad
// level data (no rigid body or box collider, `min` not below `max`, a speed that is not
// positive, a negative rest) is reported once at start and the platform stands still. Main thread.
class MovingPlatform_rb : public engine::Component {
public:
    // The world axis of travel.
    enum class MoveDirection { x = 0, y = 1, z = 2 };

    // Sweeps start this far behind the box.
    static constexpr float StartMargin = 1.0f;
    // Sweep boxes are this much thinner across the axis on each side.
    static constexpr float BoxSizeMargin = 0.02f;
    // A free distance below this blocks the step.
    static constexpr float MinHitDistance = 0.01f;

    // The kinematic body that is moved, found at start.
    engine::Ref<engine::RigidBody> rb;
    // Axis, ends (world coordinates), path speed (units per second) and rest (seconds);
    // authored.
    MoveDirection moveDirection = MoveDirection::x;
    float min = 0.0f;
    float max = 1.0f;
    float velocity = 2.0f;
    float stopTime = 1.0f;
    // true: cosine easing; false: smoothstep.
    bool sin = false;
    // Computed at start: max - min, the rest in path units, the speed limit.
    float len = 0.0f;
    float sv = 0.0f;
    float maxVelocity = 0.0f;
    // The platform's collider, found at start.
    engine::Ref<engine::BoxCollider> box;
    // The platform's clock, seconds.
    float time = 0.0f;
    // The layer "Collidable": what blocks the platform. Computed at start.
    uint32_t layermask = 0;
    // The rider, or empty; set and cleared by the handler.
    engine::Ref<engine::CharacterController> player;
    // The platform's displacement in the last step, world units per step.
    glm::vec3 lastVelocity{0.0f};

    // The scheduled coordinate on the axis for a clock value, seconds.
    float CalcPosition(float clock) const;
    // (1 - cos(pi t)) / 2.
    static float EaseInOutSine(float t);
    // Stops the platform for good (its handler could not wire it); reported by the caller.
    void StandStill() { standing_ = true; }
    bool Moves() const { return !standing_; }

    void Start() override;
    void FixedUpdate() override;
    void DumpState(nlohmann::json& state) const override;

private:
    bool CheckLevelData();
    // The eased share (0..1) of a run for t in 0..1.
    float Ease(float t) const;
    // Limits `next` by the sweep; false when the step is blocked.
    bool SweepAhead(const glm::vec3& from, const glm::vec3& direction, float moveDistance,
                    glm::vec3& next) const;
    // Pushes the rider by the platform's coming displacement through its controller.
    void PushRider(const glm::vec3& displacement);

    bool standing_ = false;
};

}  // namespace game

namespace engine {

template <>
struct EnumNames<game::MovingPlatform_rb::MoveDirection> {
    static constexpr std::array<std::string_view, 3> names = {"x", "y", "z"};
};

}  // namespace engine
