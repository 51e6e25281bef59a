/*
 * Drives a platform by a clock: each physics step advances the clock, turns it into a scheduled
 * coordinate and moves towards that by at most one speed-limited step. The step is checked with
 * one batch of box sweeps, platform and lifted boxes first, carried riders after them, and
 * sweeps_, hits_ and riders_ are matched by index, so that order must hold. Platform sweeps
 * shorten or cancel the move, while rider sweeps only hold riders back. StartUp must succeed
 * before the first step, because the clock divides by velocity; otherwise standing_ keeps
 * FixedUpdate from moving anything.
 */
#include "game/mechanisms/MovingPlatform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/Project.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/mechanisms/MechanismSupport.h"
#include "game/mechanisms/MovingPlatformTriggerHandler.h"
#include "game/player/MyPlayerCharacter.h"

namespace game {
namespace {

constexpr std::string_view kStandsStill = "the platform stands still";

}  // namespace

// One entry per rider matters: PlanSweeps makes a sweep for each entry, so a rider listed twice
// would be pushed back twice at a wall.
void MovingPlatform::AddPlayer(MyPlayerCharacter* player) {
    if (!player)
        return;
    for (const engine::Ref<MyPlayerCharacter>& rider : playerList)
        if (rider.Get() == player)
            return;
    playerList.emplace_back(player);
}

void MovingPlatform::RemovePlayer(MyPlayerCharacter* player) {
    auto it = std::find_if(playerList.begin(), playerList.end(),
                           [player](const auto& rider) { return rider.Get() == player; });
    if (it != playerList.end())
        playerList.erase(it);
}

// Starting behind the box lets a sweep meet an obstacle the box already touches, and thinning it
// across the travel keeps surfaces it slides along from counting as hits. For a box of size 2 at
// 10 going up the axis, the sweep starts at 9; a face at 11.5 is met at distance 1.5, which leaves
// 0.5 free once StartMargin is taken off.
std::pair<glm::vec3, glm::vec3> MovingPlatform::CreateBoxCastInfo(
    const glm::vec3& center, const glm::vec3& boxSize, const glm::vec3& direction) const {
    const int axis = Axis();
    glm::vec3 half = boxSize * 0.5f;
    glm::vec3 moved = center;
    moved[axis] += direction[axis] < 0.0f ? StartMargin : -StartMargin;
    for (int other = 0; other < 3; ++other)
        if (other != axis)
            half[other] -= BoxSizeMargin;
    return {moved, half};
}

// The slope is zero at t = 0 and t = 1. Beyond 1 the curve comes down again (1.5 gives 0.5, 2
// gives 0), which CalcPosition uses for the way back.
float MovingPlatform::EaseInOutSine(float t) {
    return (1.0f - std::cos(glm::pi<float>() * t)) / 2.0f;
}

// Works in path units, velocity times seconds, so rests count as length too. With min 0, max 4,
// velocity 2 and stopTime 1, L is 4 and s is 2: the way up ends at b = 4, the rest at 6, the way
// down at 10 and the cycle at 12.
float MovingPlatform::CalcPosition(float clock) const {
    const float b = velocity * clock;
    const float L = len;
    const float s = sv;
    if (b >= 0.0f && b < L)
        return min + L * EaseInOutSine(b / L);
    if (b >= L && b < L + s)
        return max;
    // Taking out the rest makes the argument run from 1 to 2, where the ease falls from 1 to 0. In
    // the example above b = 8 gives 6 / 4 = 1.5, so the target is 2, halfway down.
    if (b >= L + s && b < 2.0f * L + s)
        return min + L * EaseInOutSine((b - s) / L);
    if (b >= 2.0f * L + s && b < 2.0f * L + 2.0f * s)
        return min;
    return 0.0f;
}

bool MovingPlatform::CheckLevelData() {
    box = GetObject().GetComponent<engine::BoxCollider>();
    if (!box) {
        ReportLevelFault(*this, "field box: the object has no BoxCollider", kStandsStill);
        return false;
    }
    if (!CheckTravel(*this, min, max, velocity, stopTime))
        return false;
    if (!GetObject().GetComponent<MovingPlatformTriggerHandler>()) {
        ReportLevelFault(*this,
                         "the object has no MovingPlatformTriggerHandler, so nothing could ride it",
                         kStandsStill);
        return false;
    }
    return true;
}

bool MovingPlatform::StartUp() {
    len = max - min;
    sv = stopTime * velocity;
    maxVelocity = velocity;
    maxTV = (len + sv) * 2.0f;
    boxes.clear();
    playerList.clear();
    geometryLayerMask = engine::Engine::Get().GetProject().LayerMask({"Geometry"});
    // The divisions below rely on this check for max above min and a positive velocity.
    if (!CheckLevelData())
        return false;
    const float p = GetTransform().Position()[Axis()];
    // The fraction of the travel already covered. It is compared with 1 within a tolerance, since
    // a platform placed at max may differ from it by rounding.
    const float a = (p - min) / (max - min);
    if (std::abs(1.0f - a) < 1e-6f * std::max(std::abs(a), 1.0f))
        time = len / velocity + stopTime;  // the rest at max is over: down at once
    else
        time = (p - min) / velocity;
    // Adds no time, only folds the clock into the cycle. With min 0, velocity 2 and a cycle of 6
    // s, a placement at -2 gives -1 s, which becomes 5 s, within the rest at min.
    AdvanceClock(0.0f);
    return true;
}

// The flag is only ever raised, so a StandStill from the handler holds whichever of the two
// components starts first.
void MovingPlatform::Start() {
    if (!StartUp())
        standing_ = true;
}

void MovingPlatform::AdvanceClock(float seconds) {
    time += seconds;
    const float cycle = maxTV / velocity;
    if (time * velocity >= maxTV)
        time -= cycle;
    // A placement outside the travel, or a cycle shorter than a step, would leave the clock
    // outside the schedule, which aims at 0 there: it is kept inside instead.
    if (time < 0.0f || time * velocity >= maxTV) {
        time = std::fmod(time, cycle);
        if (time < 0.0f)
            time += cycle;
        if (time * velocity >= maxTV || time < 0.0f)
            time = 0.0f;
    }
}

// Each sweep is only as long as the coming move plus its own set-back, so obstacles farther off do
// not count yet.
void MovingPlatform::PlanSweeps(const glm::vec3& from, const glm::vec3& direction,
                                float moveDistance) {
    sweeps_.clear();
    riders_.clear();
    const bool lifting = moveDirection == MoveDirection::y && direction.y > 0.0f;
    // What the platform carries moves with it and can never be in its way; a nearest-hit sweep
    // that merely skipped such a hit would miss everything behind it.
    const engine::CastExclusion carried{&GetTransform(), true};
    const glm::quat rotation = GetTransform().Rotation();
    auto add = [&](const std::pair<glm::vec3, glm::vec3>& cast, uint32_t mask, float distance) {
        sweeps_.push_back(
            {cast.first, cast.second, rotation, direction, distance, mask, 0, carried});
    };
    add(CreateBoxCastInfo(from, box->size, direction), collidable, moveDistance + StartMargin);
    // Only on the way up can a carried box meet something above it before the platform does, so
    // only then are the boxes swept too.
    if (lifting)
        for (const engine::Ref<engine::BoxCollider>& ref : boxes)
            if (engine::BoxCollider* collider = ref.Get())
                add(CreateBoxCastInfo(collider->GetTransform().Position(), collider->size,
                                      direction),
                    collidable, moveDistance + StartMargin);
    // Marks where the platform's sweeps end and the riders' begin. For y and z the function ends
    // here with riders_ empty, so StopRidersAtWalls has nothing to do.
    platformSweeps_ = sweeps_.size();
    if (moveDirection != MoveDirection::x)
        return;
    for (const engine::Ref<MyPlayerCharacter>& ref : playerList) {
        MyPlayerCharacter* rider = ref.Get();
        // Only a rider that the move carries (a child of the platform) is carried into walls.
        if (!rider || !rider->characterController ||
            !rider->GetTransform().IsChildOf(GetTransform()))
            continue;
        // The capsule's own extent, not the narrower Bounds(): a rider stopped by that would
        // stand half inside the wall.
        const engine::Bounds bounds = rider->characterController->WorldBounds();
        // The rider's sweep is set back by its own half width instead of StartMargin, and
        // StopRidersAtWalls takes the same amount off the hit distance again.
        const float hx = bounds.extents.x;
        sweeps_.push_back({bounds.center - direction * hx,
                           bounds.extents,
                           rotation,
                           direction,
                           moveDistance + hx,
                           geometryLayerMask,
                           0,
                           {}});
        riders_.emplace_back(rider);
    }
}

// The tightest hit wins, whichever sweep it came from: a lifted box moves as far as the platform,
// so its free distance applies directly to the platform's coordinate.
bool MovingPlatform::LimitByPlatformSweeps(const glm::vec3& from, const glm::vec3& direction,
                                           glm::vec3& next) const {
    const int axis = Axis();
    for (size_t i = 0; i < platformSweeps_; ++i) {
        if (!hits_[i].collider)
            continue;
        const float free = hits_[i].distance - StartMargin;
        if (free < MinHitDistance)
            return false;
        if (direction[axis] < 0.0f)
            next[axis] = std::max(next[axis], from[axis] - free + CollisionMargin);
        else
            next[axis] = std::min(next[axis], from[axis] + free);
    }
    return true;
}

// Runs before the platform moves. A rider with a gap of 0.03 and a coming move of 0.04 is set back
// by 0.01 here, and the move then carries it 0.04, a net 0.03 up to the wall.
void MovingPlatform::StopRidersAtWalls(const glm::vec3& direction, float moved) {
    for (size_t i = 0; i < riders_.size(); ++i) {
        const size_t sweep = platformSweeps_ + i;
        MyPlayerCharacter* rider = riders_[i].Get();
        if (!rider || !hits_[sweep].collider || !rider->characterController)
            continue;
        const float hx = sweeps_[sweep].halfExtents.x;
        const float gap = hits_[sweep].distance - hx - rider->characterController->skinWidth;
        // The rider goes up to the wall and no farther: the move would carry it `moved`.
        const float allowed = gap < MinHitDistance ? 0.0f : std::min(gap, moved);
        if (allowed >= moved)
            continue;
        engine::Transform& transform = rider->GetTransform();
        transform.SetPosition(transform.Position() - direction * (moved - allowed));
    }
}

void MovingPlatform::FixedUpdate() {
    if (standing_) {
        lastVelocity = glm::vec3(0.0f);
        return;
    }
    // The clock runs on even when the step turns out to be blocked, so a freed platform heads for
    // where the schedule is by then.
    AdvanceClock(engine::Time::FixedDeltaTime());
    const float target = CalcPosition(time);
    const int axis = Axis();
    const glm::vec3 from = GetTransform().Position();
    if (from[axis] == target) {
        lastVelocity = glm::vec3(0.0f);
        return;
    }
    glm::vec3 direction(0.0f);
    direction[axis] = target < from[axis] ? -1.0f : 1.0f;
    // The eased schedule peaks at pi / 2 times velocity in mid-travel. The platform falls behind
    // there and catches up while the schedule slows or rests.
    const float step = maxVelocity * engine::Time::FixedDeltaTime();
    const float moveDistance = std::min(std::abs(target - from[axis]), step);
    glm::vec3 next = from;
    next[axis] = std::clamp(target, from[axis] - step, from[axis] + step);
    // The platform's, its lifted boxes' and its riders' sweeps, against one picture of the world.
    PlanSweeps(from, direction, moveDistance);
    // Clears the hits of the last step; without a physics world every sweep then counts as free.
    hits_.assign(sweeps_.size(), engine::RaycastHit{});
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Find())
        physics->BoxCasts(sweeps_, hits_);
    if (!LimitByPlatformSweeps(from, direction, next)) {
        lastVelocity = glm::vec3(0.0f);
        return;
    }
    // Taken from the shortened move, because the trigger handler passes this value to characters
    // leaving in the air.
    lastVelocity = next - from;
    StopRidersAtWalls(direction, std::abs(next[axis] - from[axis]));
    GetTransform().SetPosition(next);
}

// The counts are list lengths, so a box listed twice counts twice.
void MovingPlatform::DumpState(nlohmann::json& state) const {
    state["time"] = time;
    state["lastVelocity"] = {lastVelocity.x, lastVelocity.y, lastVelocity.z};
    state["riders"] = playerList.size();
    state["carriedBoxes"] = boxes.size();
    state["moves"] = !standing_;
}

}  // namespace game
