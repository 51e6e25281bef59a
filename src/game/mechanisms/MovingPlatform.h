#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/EnumNames.h"
#include "engine/physics/BoxCastQuery.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/player/PlatformMotion.h"

namespace engine {
class BoxCollider;
}  // namespace engine

namespace game {

class MyPlayerCharacter;

// A solid box that travels back and forth along one world axis between `min` and `max`, resting
// `stopTime` seconds at each end, with an eased start and stop, never faster than `velocity`.
// What rides it is its child in the scene graph (MovingPlatformTriggerHandler on the same object
// keeps `boxes` and `playerList`), so each move carries them. Before a move it sweeps its own box
// (and, rising, each box it carries) along the way against `collidable`, leaving out itself and
// what it carries, and stops short of the first obstacle; a step that would move less than
// MinHitDistance is not made. Moving along x, it also sweeps each rider against the "Geometry"
// layer, and a rider carried towards a wall stops at the wall. Positions are world coordinates
// on the axis, in world units; times in seconds. Bad level data (no box collider, no handler,
// `min` not below `max`, a speed that is not positive, a negative rest) is reported once at start
// and the platform stands still. Main thread only: it moves in FixedUpdate, once per physics step.
class MovingPlatform : public engine::Component, public PlatformMotion {
public:
    // The world axis of travel.
    enum class MoveDirection { x = 0, y = 1, z = 2 };

    // Sweeps start this far behind the box, world units.
    static constexpr float StartMargin = 1.0f;
    // Sweep boxes are this much thinner across the direction of travel on each side.
    static constexpr float BoxSizeMargin = 0.01f;
    // A free distance below this blocks the step.
    static constexpr float MinHitDistance = 0.01f;
    // Gap kept to an obstacle.
    static constexpr float CollisionMargin = 0.0f;

    // Axis of travel; authored.
    MoveDirection moveDirection = MoveDirection::x;
    // Lower and upper end of travel on the axis, world coordinates; authored, min < max.
    float min = 0.0f;
    float max = 1.0f;
    // Path speed, units per second; authored, positive.
    float velocity = 2.0f;
    // Rest at each end, seconds; authored, not negative.
    float stopTime = 1.0f;
    // Computed at start: max - min, the rest in path units, the speed limit, one cycle in path
    // units.
    float len = 0.0f;
    float sv = 0.0f;
    float maxVelocity = 0.0f;
    float maxTV = 0.0f;
    // The platform's own box collider, found at start.
    engine::Ref<engine::BoxCollider> box;
    // The boxes riding the platform, in the order they came (a box may be listed twice);
    // filled and emptied by the handler.
    std::vector<engine::Ref<engine::BoxCollider>> boxes;
    // The player characters riding the platform, each once.
    std::vector<engine::Ref<MyPlayerCharacter>> playerList;
    // The platform's clock, seconds within one cycle.
    float time = 0.0f;
    // Layers that block the platform and the boxes it lifts; authored as a list of layer names.
    uint32_t collidable = 0;
    // The layer "Geometry": what riders are swept against. Computed at start.
    uint32_t geometryLayerMask = 0;
    // The platform's displacement in the last physics step, world units per step; zero while it
    // rests on its target or is blocked.
    glm::vec3 lastVelocity{0.0f};

    // Adds a rider unless it is already listed; null is ignored.
    void AddPlayer(MyPlayerCharacter* player);
    // Removes a rider's first occurrence, if any.
    void RemovePlayer(MyPlayerCharacter* player);
    // The sweep for a box of `boxSize` at `center` going along `direction`: its centre moved
    // StartMargin back along the axis and its half size, thinner by BoxSizeMargin across it.
    std::pair<glm::vec3, glm::vec3> CreateBoxCastInfo(const glm::vec3& center,
                                                      const glm::vec3& boxSize,
                                                      const glm::vec3& direction) const;
    // Stops the platform for good (its handler could not wire it); reported by the caller.
    void StandStill() { standing_ = true; }
    // Whether the platform moves at all (false after bad level data).
    bool Moves() const { return !standing_; }

    glm::vec3 LastStepDisplacement() const override { return lastVelocity; }

    void Start() override;
    void FixedUpdate() override;
    void DumpState(nlohmann::json& state) const override;

protected:
    // The start-up: derived values, the platform's pieces and its clock from where the level
    // placed it. False when the level data is unusable (reported; the platform stands still).
    virtual bool StartUp();
    // The scheduled coordinate on the axis for a clock value, seconds.
    virtual float CalcPosition(float clock) const;
    // (1 - cos(pi t)) / 2.
    static float EaseInOutSine(float t);
    // The axis as an index into a vector (0, 1 or 2).
    int Axis() const { return static_cast<int>(moveDirection); }

private:
    // Checks the authored values and the pieces; reports the first fault.
    bool CheckLevelData();
    // Moves the clock on by one step and keeps it within one cycle.
    void AdvanceClock(float seconds);
    // The sweeps of one step: the platform's, its lifted boxes' (the first platformSweeps_),
    // then one per rider carried along x.
    void PlanSweeps(const glm::vec3& from, const glm::vec3& direction, float moveDistance);
    // Limits `next` by what the platform's sweeps met; false when the step is blocked.
    bool LimitByPlatformSweeps(const glm::vec3& from, const glm::vec3& direction,
                               glm::vec3& next) const;
    // Holds back riders that the coming move of `moved` units would carry into the geometry.
    void StopRidersAtWalls(const glm::vec3& direction, float moved);

    // Kept from step to step so that a step allocates nothing.
    std::vector<engine::BoxCastQuery> sweeps_;
    std::vector<engine::RaycastHit> hits_;
    std::vector<engine::Ref<MyPlayerCharacter>> riders_;
    size_t platformSweeps_ = 0;
    bool standing_ = false;
};

}  // namespace game

namespace engine {

template <>
struct EnumNames<game::MovingPlatform::MoveDirection> {
    static constexpr std::array<std::string_view, 3> names = {"x", "y", "z"};
};

}  // namespace engine
