#include "game/camera/HorizontalFOVFitter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenLayout.h"

namespace game {
namespace {

// Single-precision factors, so the fitted angle comes out the same to the last bit everywhere.
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;

}  // namespace

float HorizontalFOVFitter::CalcAspect(float width, float height) {
    return width / height;
}

float HorizontalFOVFitter::CalcHorizontalFOV(float verticalFOV, float aspect) {
    return 2.0f * std::atan(std::tan(verticalFOV * 0.5f * kDegreesToRadians) * aspect) *
           kRadiansToDegrees;
}

float HorizontalFOVFitter::CalcVerticalFOV(float horizontalFOV, float aspect) {
    return 2.0f * std::atan(std::tan(horizontalFOV * 0.5f * kDegreesToRadians) / aspect) *
           kRadiansToDegrees;
}

void HorizontalFOVFitter::LateUpdate() {
    FitNow();
}

void HorizontalFOVFitter::FitNow() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera)
        return;
    if (!isEnabled) {
        if (camera->fieldOfView != baseFieldOfView)
            camera->fieldOfView = baseFieldOfView;
        return;
    }
    glm::ivec2 screen = engine::Renderer::CurrentScreenSize();
    // A minimised window has no shape to fit; keep the last fit until it comes back.
    if (screen.x <= 0 || screen.y <= 0)
        return;
    float band = keepTopBandFree ? engine::ScreenLayout::Current().TopBandPixels() : 0.0f;
    Fit fit = FitFor(glm::vec2(screen), band);
    camera->fieldOfView = fit.fieldOfView;
    camera->lensShift = fit.lensShift;
}

HorizontalFOVFitter::Fit HorizontalFOVFitter::FitFor(glm::vec2 screen, float bandPixels) const {
    float referenceHorizontal =
        CalcHorizontalFOV(baseFieldOfView, CalcAspect(baseAspect.x, baseAspect.y));
    float usableHeight = screen.y - std::clamp(bandPixels, 0.0f, screen.y * 0.5f);
    float usableAspect = CalcAspect(screen.x, usableHeight);
    // Past the widest shape the height of view would shrink until the bottom row of controls
    // left the screen; it is held there and the view widens instead.
    float usableFOV = CalcVerticalFOV(referenceHorizontal, std::min(usableAspect, widestAspect));
    if (usableHeight >= screen.y)
        return {usableFOV, glm::vec2(0.0f)};
    // The fitted view fills the screen below the band; the whole screen sees that much more
    // above it, and the picture moves down by half the band to sit under it.
    float tanHalf = std::tan(usableFOV * 0.5f * kDegreesToRadians) * screen.y / usableHeight;
    float fullFOV = 2.0f * std::atan(tanHalf) * kRadiansToDegrees;
    return {fullFOV, glm::vec2(0.0f, -(screen.y - usableHeight) * 0.5f / screen.y)};
}

}  // namespace game
