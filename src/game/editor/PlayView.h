#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/editor/LevelDocument.h"

namespace game {

// What the level's main camera shows at the first frame on a screen of a given shape, worked
// out as play works it out: the camera framing the characters (CameraRig::StartPosition) and
// the field of view fitted to the shape (HorizontalFOVFitter: the reference width up to 21:9,
// the 21:9 height beyond). Viewport coordinates run 0..1 from the left and from the bottom.
class PlayView {
public:
    // The widest screen a level is checked on, width / height.
    static constexpr float kWidestAspect = 21.0f / 9.0f;
    // The reference phone, width / height.
    static constexpr float kReferenceAspect = 2340.0f / 1080.0f;

    PlayView(const LevelDocument& level, float aspect);

    // A world point in viewport coordinates; z is its distance in front of the camera.
    glm::vec3 ToViewport(const glm::vec3& world) const;
    // The camera's position and vertical field of view (degrees).
    const glm::vec3& CameraPosition() const { return position_; }
    float VerticalFieldOfView() const { return verticalFov_; }
    // The part of the plane at `depth` (world z) seen whole: bottom-left and top-right corners.
    std::pair<glm::vec2, glm::vec2> SeenAt(float depth) const;

    // Why a control whose tapped box is `middle` +- `half` is not fair to tap at this shape
    // ("would reach past the bottom of the view at 21:9", "would reach into the top band"),
    // or empty when it is seen whole and clear of the level's screen buttons (the top band
    // where the camera keeps it free, else the list and retry buttons' corners).
    std::string ControlProblem(const glm::vec3& middle, const glm::vec3& half,
                               const std::string& shapeName) const;

private:
    glm::vec3 position_;
    glm::quat rotation_;
    float verticalFov_ = 30.0f;
    float aspect_ = 1.0f;
    // Where the view's middle is moved on the screen, viewport units.
    glm::vec2 lensShift_{0.0f};
    // The top band kept free of the play area, a fraction of the screen's height; 0 for none.
    float band_ = 0.0f;
};

}  // namespace game
