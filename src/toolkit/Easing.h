#pragma once

namespace toolkit {

// Easing curves over a normalised time t: each maps [0, 1] onto [0, 1], holds 0 at or below
// t = 0 and 1 at or above t = 1, so callers may pass elapsed / duration unclamped.
class Easing {
public:
    // Quadratic ease-in-out: 2t^2 before the middle, 1 - 2(1 - t)^2 from the middle on. The level
    // rotation uses it.
    static constexpr float QuadInOut(float t) {
        if (t <= 0.0f)
            return 0.0f;
        if (t >= 1.0f)
            return 1.0f;
        if (t < 0.5f)
            return 2.0f * t * t;
        float rest = 1.0f - t;
        return 1.0f - 2.0f * rest * rest;
    }

    // Sine ease-in-out: (1 - cos(pi t)) / 2.
    static float SineInOut(float t);

    // Smoothstep: 3t^2 - 2t^3, zero slope at both ends.
    static constexpr float SmoothStep(float t) {
        if (t <= 0.0f)
            return 0.0f;
        if (t >= 1.0f)
            return 1.0f;
        return t * t * (3.0f - 2.0f * t);
    }
};

}  // namespace toolkit
