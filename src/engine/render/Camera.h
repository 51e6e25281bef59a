#pragma once

#include <glm/glm.hpp>

#include "engine/render/Ray.h"
#include "engine/render/RendererSlot.h"
#include "engine/scene/Component.h"

namespace engine {

// A perspective view of the scene from its object's position, looking along the object's forward
// axis (+z when unrotated; DESIGN.md section 3). The main camera, the one whose view the renderer
// draws, is the first enabled Camera on an object tagged "MainCamera". Viewport coordinates run
// 0..1 from the left and from the bottom of the screen; screen points are pixels with the same
// origin. Main thread only.
class Camera : public Component {
public:
    ~Camera() override;

    // Vertical field of view, degrees.
    float fieldOfView = 60.0f;
    // Distances of the near and far clipping planes from the camera, world units.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // The colour behind everything (sRGB); with backgroundGradient, the colour at the bottom.
    glm::vec4 backgroundColor{0.55f, 0.72f, 0.86f, 1.0f};
    // The colour at the top of the screen when backgroundGradient is on.
    glm::vec4 backgroundTopColor{0.33f, 0.52f, 0.74f, 1.0f};
    // Fills the background with a vertical gradient instead of one colour.
    bool backgroundGradient = false;
    // Moves the picture across the screen without turning the camera, in viewport units: what
    // the camera looks straight at appears at (0.5, 0.5) + lensShift. (0, -0.1) lowers the view
    // by a tenth of the screen's height, making room above it. Rays and projections follow it.
    glm::vec2 lensShift{0.0f, 0.0f};

    // The main camera of the running engine, or null when no enabled camera is tagged
    // "MainCamera".
    static Camera* Main();

    // The screen the camera draws to, in pixels.
    int PixelWidth() const;
    int PixelHeight() const;
    // Width over height of that screen.
    float Aspect() const;

    // World to view space: x right, y up, z forward along the view (left-handed, as seen).
    glm::mat4 ViewMatrix() const;
    // View space to clip space for the current screen shape (depth -1..1 from near to far).
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;

    // A world point in viewport coordinates; z is its distance in front of the camera along the
    // view direction, in world units (negative behind it).
    glm::vec3 WorldToViewportPoint(const glm::vec3& worldPoint) const;
    // The same in screen pixels (x, y) with z as above.
    glm::vec3 WorldToScreenPoint(const glm::vec3& worldPoint) const;
    // The world point at viewport (x, y) and z world units in front of the camera.
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewportPoint) const;
    // The ray from the camera through a viewport point (0..1) / a screen point (pixels).
    Ray ViewportPointToRay(const glm::vec2& viewportPoint) const;
    Ray ScreenPointToRay(const glm::vec2& screenPoint) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    RendererSlot slot_;
};

}  // namespace engine
