/*
 * Computes the half-cosine ease, returning exact end values outside the open interval (0, 1).
 */
#include "toolkit/Easing.h"

#include <cmath>
#include <numbers>

namespace toolkit {

float Easing::SineInOut(float t) {
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    return (1.0f - std::cos(std::numbers::pi_v<float> * t)) * 0.5f;
}

}  // namespace toolkit
