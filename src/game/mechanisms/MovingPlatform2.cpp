/*
 * Replaces the base schedule with one that swings around the centre, reusing the base clock, step
 * limit and sweeps through the two virtual methods.
 */
#include "game/mechanisms/MovingPlatform2.h"

#include <nlohmann/json.hpp>

namespace game {

// The base runs first because len and sv come from it. Its clock and maxTV are then overwritten,
// so AdvanceClock wraps at the longer cycle: 16 path units for min 0, max 4, velocity 2, stopTime
// 1.
bool MovingPlatform2::StartUp() {
    bool usable = MovingPlatform::StartUp();
    center = (min + max) * 0.5f;
    halfLen = len * 0.5f;
    time = 0.0f;
    maxTV = (halfLen + sv) * 4.0f;
    return usable;
}

float MovingPlatform2::CalcPosition(float clock) const {
    const float b = velocity * clock;
    const float a = halfLen;
    const float s = sv;
    const float c = center;
    if (b >= 0.0f && b < a)
        return c + a * EaseInOutSine(b / a);
    if (b >= a && b < a + s)
        return max;
    if (b >= a + s && b < 2.0f * a + s)
        return c + a * EaseInOutSine((b - s) / a);
    if (b >= 2.0f * a + s && b < 2.0f * a + 2.0f * s)
        return c;
    // Below the centre the eased part is subtracted: with those values b = 9 gives 2 - 2 * 0.5 =
    // 1.
    if (b >= 2.0f * a + 2.0f * s && b < 3.0f * a + 2.0f * s)
        return c - a * EaseInOutSine((b - 2.0f * a - 2.0f * s) / a);
    if (b >= 3.0f * a + 2.0f * s && b < 3.0f * a + 3.0f * s)
        return min;
    if (b >= 3.0f * a + 3.0f * s && b < 4.0f * a + 3.0f * s)
        return c - a * EaseInOutSine((b - 2.0f * a - 3.0f * s) / a);
    if (b >= 4.0f * a + 3.0f * s && b < 4.0f * a + 4.0f * s)
        return c;
    return 0.0f;
}

void MovingPlatform2::DumpState(nlohmann::json& state) const {
    MovingPlatform::DumpState(state);
    state["center"] = center;
}

}  // namespace game
