/*
 * Converts points between world, viewport and screen space from the camera's pose, field of view
 * and lens shift, and finds the main camera. Enabled cameras are joined to the renderer through
 * their slot. The projection and the viewport-to-world methods are written out separately as
 * inverses of each other, so a change to the lens model has to be made in both.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/EngineContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace engine {

// Covers a camera destroyed without being disabled first; after a normal disable, Leave is called
// a second time.
Camera::~Camera() {
    slot_.Leave(*this);
}

void Camera::OnEnable() {
    slot_.Join(*this);
}

void Camera::OnDisable() {
    slot_.Leave(*this);
}

Camera* Camera::Main() {
    if (!EngineContext::Exists())
        return nullptr;
    // A current renderer's answer is final, even when null. The tag search runs only without one.
    if (Renderer* renderer = Renderer::Current())
        return renderer->MainCamera();
    for (Object* object : EngineContext::Get().GetWorld().FindAllWithTag("MainCamera"))
        for (Camera* camera : object->GetComponents<Camera>())
            if (camera->IsActiveAndEnabled())
                return camera;
    return nullptr;
}

int Camera::PixelWidth() const {
    return Renderer::CurrentScreenSize().x;
}

int Camera::PixelHeight() const {
    return Renderer::CurrentScreenSize().y;
}

float Camera::Aspect() const {
    glm::ivec2 size = Renderer::CurrentScreenSize();
    // A screen of zero height gives 1 instead of a division by zero.
    return size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& transform = GetTransform();
    // Scale never reaches the view: only where the camera stands and where it looks.
    glm::mat4 cameraToWorld = glm::mat4_cast(transform.Rotation());
    cameraToWorld[3] = glm::vec4(transform.Position(), 1.0f);
    return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
    return ProjectionMatrix(Aspect());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    glm::mat4 projection =
        glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
    // Clip space spans 2 per screen; w carries the depth, so the shift scales with it.
    glm::mat4 shift(1.0f);
    // With lensShift.y = -0.1 this adds -0.2 * w, so after the division a centred point moves from
    // viewport y 0.5 to 0.4.
    shift[3] = glm::vec4(lensShift * 2.0f, 0.0f, 1.0f);
    return shift * projection;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& worldPoint) const {
    glm::vec4 view = ViewMatrix() * glm::vec4(worldPoint, 1.0f);
    glm::vec4 clip = ProjectionMatrix() * view;
    // A point in the camera's plane has no projection; keep it finite and far off-screen.
    float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    glm::vec2 ndc = glm::vec2(clip) / w;
    // Behind the camera w is negative and x and y come out mirrored, so check the sign of z before
    // using them.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& worldPoint) const {
    glm::vec3 viewport = WorldToViewportPoint(worldPoint);
    return {viewport.x * static_cast<float>(PixelWidth()),
            viewport.y * static_cast<float>(PixelHeight()), viewport.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewportPoint) const {
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Undoes the shift first: 0.4 with a shift of -0.1 becomes 0.5, straight ahead.
    glm::vec2 centred = glm::vec2(viewportPoint) - lensShift;
    glm::vec3 view((centred.x * 2.0f - 1.0f) * tanHalf * Aspect() * viewportPoint.z,
                   (centred.y * 2.0f - 1.0f) * tanHalf * viewportPoint.z, viewportPoint.z);
    return GetTransform().Position() + GetTransform().Rotation() * view;
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewportPoint) const {
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    glm::vec2 centred = viewportPoint - lensShift;
    // Same mapping as ViewportToWorldPoint at depth 1. The ray starts at the camera's position,
    // not on the near plane.
    glm::vec3 view((centred.x * 2.0f - 1.0f) * tanHalf * Aspect(),
                   (centred.y * 2.0f - 1.0f) * tanHalf, 1.0f);
    return {GetTransform().Position(), glm::normalize(GetTransform().Rotation() * view)};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screenPoint) const {
    glm::vec2 size(static_cast<float>(PixelWidth()), static_cast<float>(PixelHeight()));
    // The lower limit of one pixel avoids dividing by an empty screen.
    return ViewportPointToRay(screenPoint / glm::max(size, glm::vec2(1.0f)));
}

}  // namespace engine
