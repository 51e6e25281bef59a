#include "game/camera/HorizontalFOVFitter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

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
    float referenceHorizontal =
        CalcHorizontalFOV(baseFieldOfView, CalcAspect(baseAspect.x, baseAspect.y));
    float screenAspect = CalcAspect(static_cast<float>(screen.x), static_cast<float>(screen.y));
    // Past the widest shape the height of view would shrink until the bottom row of controls
    // left the screen; it is held there and the view widens instead.
    camera->fieldOfView =
        CalcVerticalFOV(referenceHorizontal, std::min(screenAspect, widestAspect));
}

}  // namespace game
