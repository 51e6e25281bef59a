/*
 * Moves the platform by a timetable: each fixed step advances a clock that wraps every cycle,
 * CalcPosition turns it into a coordinate, and the platform steps towards that point. SweepAhead
 * may shorten or refuse the step; what is left goes into lastVelocity, then to the rider and last
 * to the rigid body. Start has to run first, since it derives the lengths and finds the components
 * the step uses. The clock runs on while the way is blocked, so a freed platform heads for
 * wherever the timetable is by then.
 */
#include "game/mechanisms/MovingPlatform_rb.h"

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
#include "engine/physics/RigidBody.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/mechanisms/MechanismSupport.h"

namespace game {
namespace {

constexpr std::string_view kStandsStill = "the platform stands still";

}  // namespace

float MovingPlatform_rb::EaseInOutSine(float t) {
    return (1.0f - std::cos(glm::pi<float>() * t)) / 2.0f;
}

// Smoothstep has zero slope at both ends, so a run starts and ends gently: t = 0.25 gives 0.1875 -
// 0.03125 = 0.15625.
float MovingPlatform_rb::Ease(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    return std::clamp(3.0f * t * t - 2.0f * t * t * t, 0.0f, 1.0f);
}

// The cycle is measured in path units: out L, rest s, back L, rest s. With min 0, max 1, velocity
// 2 and stopTime 1, L is 1 and s is 2: clock 0.25 gives b = 0.5 and coordinate 0.5, and b from 1
// to 3 rests at max.
float MovingPlatform_rb::CalcPosition(float clock) const {
    const float b = velocity * clock;
    const float L = len;
    const float s = sv;
    if (b >= 0.0f && b < L)
        return sin ? min + L * EaseInOutSine(b / L) : min + Ease(b / L) * L;
    if (b >= L && b < L + s)
        return max;
    if (b >= L + s && b < 2.0f * L + s) {
        // (b - s) / L runs from 1 to 2 here, where the cosine ease falls from 1 back to 0.
        if (sin)
            return min + L * EaseInOutSine((b - s) / L);
        return (L + min) + Ease((b - L - s) / L) * (min - (L + min));
    }
    if (b >= 2.0f * L + s && b < 2.0f * L + 2.0f * s)
        return min;
    // A clock outside the cycle yields coordinate 0 whatever min and max are, which is why
    // FixedUpdate wraps the clock before asking.
    return 0.0f;
}

// Success is what lets SweepAhead and FixedUpdate use box and rb without a null test.
bool MovingPlatform_rb::CheckLevelData() {
    rb = GetObject().GetComponent<engine::RigidBody>();
    box = GetObject().GetComponent<engine::BoxCollider>();
    if (!rb) {
        ReportLevelFault(*this, "field rb: the object has no RigidBody", kStandsStill);
        return false;
    }
    if (!box) {
        ReportLevelFault(*this, "field box: the object has no BoxCollider", kStandsStill);
        return false;
    }
    if (!CheckTravel(*this, min, max, velocity, stopTime))
        return false;
    return true;
}

void MovingPlatform_rb::Start() {
    len = max - min;
    sv = stopTime * velocity;
    maxVelocity = velocity;
    layermask = engine::Engine::Get().GetProject().LayerMask({"Collidable"});
    time = 0.0f;
    // Start sets standing_ but does not clear it, so an earlier StandStill holds.
    if (!CheckLevelData())
        standing_ = true;
}

bool MovingPlatform_rb::SweepAhead(const glm::vec3& from, const glm::vec3& direction,
                                   float moveDistance, glm::vec3& next) const {
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Find();
    if (!physics)
        return true;
    const int axis = static_cast<int>(moveDirection);
    glm::vec3 center = from;
    // The cast begins 1 unit behind the box and reaches 1 unit further, so an obstacle 0.3 ahead
    // is hit at 1.3 and free comes out as 0.3.
    center[axis] += direction[axis] < 0.0f ? StartMargin : -StartMargin;
    glm::vec3 half = box->size * 0.5f;
    // Thinner sides keep surfaces the platform merely slides along out of the sweep.
    for (int other = 0; other < 3; ++other)
        if (other != axis)
            half[other] -= BoxSizeMargin;
    engine::RaycastHit hit;
    // The platform and what it carries are left out: they move together.
    if (!physics->BoxCast(center, half, GetTransform().Rotation(), direction,
                          moveDistance + StartMargin, hit, layermask,
                          engine::PhysicsWorld::QueryTriggers::UseGlobal,
                          engine::CastExclusion{&GetTransform(), true}))
        return true;
    const float free = hit.distance - StartMargin;
    if (free < MinHitDistance)
        return false;
    next[axis] = from[axis] + (direction[axis] < 0.0f ? -free : free);
    return true;
}

void MovingPlatform_rb::PushRider(const glm::vec3& displacement) {
    engine::CharacterController* rider = player.Get();
    if (!rider || !rider->IsActiveAndEnabled())
        return;
    engine::Transform& transform = rider->GetTransform();
    if (!transform.IsChildOf(GetTransform())) {
        rider->Move(displacement);
        return;
    }
    // A rider that is the platform's child is carried the whole way by the platform's move. The
    // push through the controller only takes away what the level stops on the way: sideways, as
    // the platform's own top would stop a push down and a ceiling is no wall.
    glm::vec3 across = displacement;
    across.y = 0.0f;
    if (across == glm::vec3(0.0f))
        return;
    const glm::vec3 before = transform.Position();
    rider->Move(across);
    const glm::vec3 pushed = transform.Position() - before;
    // If across is 0.04 and a wall lets only 0.01 through, the rider is set back by 0.03; the
    // platform's move then adds 0.04, a net 0.01.
    transform.SetPosition(before + pushed - across);
}

void MovingPlatform_rb::FixedUpdate() {
    if (standing_) {
        lastVelocity = glm::vec3(0.0f);
        return;
    }
    const float seconds = engine::Time::FixedDeltaTime();
    const float cycle = 2.0f * (len + sv);
    time += seconds;
    // The overshoot is carried into the next cycle: with a cycle of 3 seconds, 3.01 becomes 0.01.
    if (time * velocity >= cycle)
        time -= cycle / velocity;
    // After a step longer than a whole cycle one subtraction is not enough, and the clock
    // restarts.
    if (time < 0.0f || time * velocity >= cycle)
        time = 0.0f;
    const float target = CalcPosition(time);
    const int axis = static_cast<int>(moveDirection);
    const glm::vec3 from = GetTransform().Position();
    if (from[axis] == target) {
        lastVelocity = glm::vec3(0.0f);
        return;
    }
    glm::vec3 direction(0.0f);
    direction[axis] = target < from[axis] ? -1.0f : 1.0f;
    // In mid-run both eases are steeper than 1 (smoothstep reaches 1.5), so the timetable outruns
    // velocity there; this limit makes the platform lag and catch up later.
    const float step = maxVelocity * seconds;
    const float moveDistance = std::min(std::abs(target - from[axis]), step);
    glm::vec3 next = from;
    next[axis] = std::clamp(target, from[axis] - step, from[axis] + step);
    if (!SweepAhead(from, direction, moveDistance, next)) {
        lastVelocity = glm::vec3(0.0f);
        return;
    }
    lastVelocity = next - from;
    // The rider goes first, because the correction for a child counts on the platform's move still
    // to come.
    PushRider(lastVelocity);
    rb->MovePosition(next);
}

void MovingPlatform_rb::DumpState(nlohmann::json& state) const {
    state["time"] = time;
    state["lastVelocity"] = {lastVelocity.x, lastVelocity.y, lastVelocity.z};
    state["hasRider"] = static_cast<bool>(player);
    state["moves"] = !standing_;
}

}  // namespace game
