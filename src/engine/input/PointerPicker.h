#pragma once

#include <optional>

#include <glm/glm.hpp>

namespace engine {

class Object;

// What lies under a screen point: the object of the nearest collider hit, or none.
struct PointerHit {
    // The object that owns the collider; null when nothing was hit. Valid during the dispatch
    // that asked for it only.
    Object* object = nullptr;
    // The hit point, world units.
    glm::vec3 point{0.0f};
    // Distance from the camera to the hit point, world units.
    float distance = 0.0f;
};

// How the Input subsystem sees the 3D scene: the screen size, what the main camera sees under a
// screen point, and where a world point appears on screen. The default one looks through the
// main camera and casts physics rays; tests put a fake one in its place. Owned by Input; main
// thread only.
class PointerPicker {
public:
    virtual ~PointerPicker() = default;

    // The screen size in pixels; (0, 0) when there is no screen to point at.
    virtual glm::vec2 ScreenSize() = 0;
    // The nearest collider under a screen point (pixels, origin bottom left).
    virtual PointerHit Pick(glm::vec2 screenPosition) = 0;
    // Where a world point appears on screen (pixels, origin bottom left); empty when it is behind
    // the camera or there is no camera.
    virtual std::optional<glm::vec2> WorldToScreen(const glm::vec3& worldPosition) = 0;
};

}  // namespace engine
