/*
 * Keeps the scene's lighting listed with the renderer while enabled, and computes fog by distance,
 * from 1 (no fog) down to 0 (full fog).
 */
#include "engine/render/SceneLighting.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/PostProcessProfile.h"

namespace engine {

SceneLighting::~SceneLighting() {
    // Does nothing if OnDisable has already emptied the slot.
    slot_.Leave(*this);
}

void SceneLighting::OnEnable() {
    slot_.Join(*this);
}

void SceneLighting::OnDisable() {
    slot_.Leave(*this);
}

float SceneLighting::FogFactor(float distance) const {
    if (!fogEnabled)
        return 1.0f;
    switch (fogMode) {
        case FogMode::None:
            return 1.0f;
        case FogMode::Linear: {
            float span = fogEnd - fogStart;
            // Avoids dividing by a near-zero span: fog becomes a hard step at fogEnd.
            if (std::abs(span) < 1e-6f)
                return distance < fogEnd ? 1.0f : 0.0f;
            // Start 10, end 50, distance 20: 30 / 40 = 0.75.
            return std::clamp((fogEnd - distance) / span, 0.0f, 1.0f);
        }
        case FogMode::Exponential:
            return std::clamp(std::exp(-fogDensity * distance), 0.0f, 1.0f);
        case FogMode::ExponentialSquared: {
            float x = fogDensity * distance;
            return std::clamp(std::exp(-x * x), 0.0f, 1.0f);
        }
    }
    return 1.0f;
}

}  // namespace engine
