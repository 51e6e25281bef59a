/*
 * Projects a level's points onto a screen of one shape and judges whether a control can be tapped
 * there. The constructor reads the camera rig and the characters' mean once and keeps only the
 * resulting pose and field of view, so later edits of the level need a new PlayView. The other
 * methods just read that state: ControlProblem sends a box's corners through ToViewport, while
 * SeenAt goes the other way, from the screen's corners out to a plane in the world.
 */
#include "game/editor/PlayView.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/ScreenLayout.h"
#include "game/camera/HorizontalFOVFitter.h"

namespace game {
namespace {

// The level's screen buttons (list and retry): 48 reference pixels in from the top corners,
// 170 a side; at 21:9 a reference pixel is a screen pixel of a 1080-pixel-high screen.
constexpr float kButtonReach = 48.0f + 170.0f;
constexpr float kReferenceHeight = 1080.0f;
constexpr float kEdgeTolerance = 1e-4f;

glm::quat EulerRotation(const glm::vec3& degrees) {
    // Authored Euler angles build qy * qx * qz (DESIGN.md section 3).
    glm::vec3 radians = glm::radians(degrees);
    // Quaternion products apply from right to left: the turn about z comes first, then x, then y.
    // Another order would aim a camera differently once two of the angles are non-zero.
    return glm::angleAxis(radians.y, glm::vec3(0, 1, 0)) *
           glm::angleAxis(radians.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(radians.z, glm::vec3(0, 0, 1));
}

}  // namespace

PlayView::PlayView(const LevelDocument& level, float aspect) : aspect_(aspect) {
    const CameraRig& rig = level.Camera();
    position_ = rig.StartPosition(level.CharactersMean());
    rotation_ = EulerRotation(rig.rotation);
    float referenceWide = HorizontalFOVFitter::CalcHorizontalFOV(rig.fieldOfView, kReferenceAspect);
    // The clamp stops the height from shrinking further on screens wider than kWidestAspect;
    // aspect_ itself stays unclamped, so such screens show more at the sides.
    verticalFov_ =
        HorizontalFOVFitter::CalcVerticalFOV(referenceWide, std::min(aspect, kWidestAspect));
}

glm::vec3 PlayView::ToViewport(const glm::vec3& world) const {
    glm::vec3 local = glm::inverse(rotation_) * (world - position_);
    float tanHalfHeight = std::tan(glm::radians(verticalFov_) * 0.5f);
    float tanHalfWidth = tanHalfHeight * aspect_;
    // At or behind the camera's plane the division would blow up or mirror the point, so the
    // middle of the view stands in and callers must test z before trusting x and y.
    if (local.z <= 1e-6f)
        return {0.5f, 0.5f, local.z};
    return {0.5f + lensShift_.x + 0.5f * local.x / (local.z * tanHalfWidth),
            0.5f + lensShift_.y + 0.5f * local.y / (local.z * tanHalfHeight), local.z};
}

std::pair<glm::vec2, glm::vec2> PlayView::SeenAt(float depth) const {
    // The four corner rays meet the plane in a trapezoid when the camera is tilted; what is
    // seen whole is the box inside it.
    float tanHalfHeight = std::tan(glm::radians(verticalFov_) * 0.5f);
    float tanHalfWidth = tanHalfHeight * aspect_;
    // The bounds start wide open and each corner ray can only tighten them: of the two left hits
    // the larger x wins, of the two right hits the smaller.
    glm::vec2 low(-1e30f), high(1e30f);
    for (glm::vec2 corner :
         {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)}) {
        glm::vec3 direction =
            rotation_ * glm::vec3(corner.x * tanHalfWidth, corner.y * tanHalfHeight, 1.0f);
        // The ray is stretched until its z reaches the plane. With an unturned camera at z = -10,
        // y = 0 and a half-height tangent of 0.25, depth 0 gives a factor of 10 and y from -2.5 to
        // 2.5.
        glm::vec2 hit = glm::vec2(position_ + direction * ((depth - position_.z) / direction.z));
        if (corner.x < 0)
            low.x = std::max(low.x, hit.x);
        else
            high.x = std::min(high.x, hit.x);
        if (corner.y < 0)
            low.y = std::max(low.y, hit.y);
        else
            high.y = std::min(high.y, hit.y);
    }
    return {low, high};
}

std::string PlayView::ControlProblem(const glm::vec3& middle, const glm::vec3& half,
                                     const std::string& shapeName) const {
    // The box is judged by the viewport rectangle around its eight projected corners, and the
    // first failed test gives the answer, edges before buttons.
    glm::vec2 low(1e30f), high(-1e30f);
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks the sign on one axis: i = 5 is binary 101, so +x, -y, +z.
        glm::vec3 corner =
            middle + glm::vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                               (i & 4) ? half.z : -half.z);
        glm::vec3 viewport = ToViewport(corner);
        if (viewport.z <= 0.0f)
            return "would stand behind the camera at " + shapeName;
        low = glm::min(low, glm::vec2(viewport));
        high = glm::max(high, glm::vec2(viewport));
    }
    if (low.x < -kEdgeTolerance)
        return "would reach past the left edge of the view at " + shapeName;
    if (high.x > 1.0f + kEdgeTolerance)
        return "would reach past the right edge of the view at " + shapeName;
    if (low.y < -kEdgeTolerance)
        return "would reach past the bottom of the view at " + shapeName;
    if (high.y > 1.0f + kEdgeTolerance)
        return "would reach past the top of the view at " + shapeName;
    if (band_ > 0.0f) {
        if (high.y > 1.0f - band_ + kEdgeTolerance)
            return "would reach into the top band of the screen buttons at " + shapeName;
        return {};
    }
    // The screen buttons hang in the top corners, reference pixels scaled by the height.
    float reachUp = kButtonReach / kReferenceHeight;
    // 218 of 1080 pixels is about 0.202 of the height; at 21:9 that is about 0.087 of the width. A
    // box is under a button only if it passes both limits.
    float reachAcross = reachUp / aspect_;
    if (high.y > 1.0f - reachUp && low.x < reachAcross)
        return "would lie under the list button at " + shapeName;
    if (high.y > 1.0f - reachUp && high.x > 1.0f - reachAcross)
        return "would lie under the retry button at " + shapeName;
    return {};
}

}  // namespace game
