/*
 * Checks three easing curves against hand-worked values, then the quadratic one bit for bit, then
 * the shape all three share. The curves are plain functions of one float, so the tests keep no
 * state and may run in any order.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "toolkit/Easing.h"

namespace {

using toolkit::Easing;

struct EasingCase {
    float t;
    float quad;
    float sine;
    float smooth;
};

TEST(EasingTest, CurvesMatchTheirFormulasAndClampOutsideTheUnitInterval) {
    // Worked by hand: quad 2t^2 / 1 - 2(1-t)^2, sine (1 - cos(pi t)) / 2, smooth 3t^2 - 2t^3.
    const EasingCase cases[] = {
        {-0.5f, 0.0f, 0.0f, 0.0f},         {0.0f, 0.0f, 0.0f, 0.0f},
        {0.1f, 0.02f, 0.0244717f, 0.028f}, {0.25f, 0.125f, 0.1464466f, 0.15625f},
        {0.5f, 0.5f, 0.5f, 0.5f},          {0.75f, 0.875f, 0.8535534f, 0.84375f},
        {0.9f, 0.98f, 0.9755283f, 0.972f}, {1.0f, 1.0f, 1.0f, 1.0f},
        {3.0f, 1.0f, 1.0f, 1.0f},
    };
    for (const EasingCase& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(Easing::QuadInOut(c.t), c.quad, 1e-6f);
        EXPECT_NEAR(Easing::SineInOut(c.t), c.sine, 1e-6f);
        EXPECT_NEAR(Easing::SmoothStep(c.t), c.smooth, 1e-6f);
    }
}

TEST(EasingTest, QuadraticIsTheTwoHalvesExactlyAndMeetsAtTheMiddle) {
    // The level rotation depends on these exact float results, not just close ones.
    for (float t : {0.125f, 0.3f, 0.4999f}) {
        EXPECT_EQ(Easing::QuadInOut(t), 2.0f * t * t);
    }
    // The middle belongs to this half, though both formulas give 0.5 there: 2 * 0.25 and 1 - 2 *
    // 0.25.
    for (float t : {0.5f, 0.6f, 0.999f}) {
        EXPECT_EQ(Easing::QuadInOut(t), 1.0f - 2.0f * (1.0f - t) * (1.0f - t));
    }
    // The largest float below 0.5 still takes the first formula, so a jump at the join would show
    // here.
    EXPECT_NEAR(Easing::QuadInOut(std::nextafter(0.5f, 0.0f)), 0.5f, 1e-6f);
}

TEST(EasingTest, EveryCurveRisesAndIsSymmetricAboutTheMiddle) {
    float (*curves[])(float) = {&Easing::QuadInOut, &Easing::SineInOut, &Easing::SmoothStep};
    for (auto* curve : curves) {
        float previous = 0.0f;
        for (int i = 0; i <= 100; ++i) {
            float t = static_cast<float>(i) / 100.0f;
            float value = curve(t);
            EXPECT_GE(value, previous) << t;
            // Mirrored points must add up to one: the quadratic gives 0.125 at 0.25 and 0.875 at
            // 0.75.
            EXPECT_NEAR(value + curve(1.0f - t), 1.0f, 1e-6f) << t;
            previous = value;
        }
    }
}

}  // namespace
