#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace game {

// Keeps the horizontal field of view of the reference screen on every screen shape up to
// widestAspect: late in each frame it sets the main camera's vertical field of view (normally the
// Camera on this same object) so that the horizontal one matches what baseFieldOfView gives on a
// baseAspect screen. On a screen wider than widestAspect it keeps the height of view that
// widestAspect has and lets the width grow, so the play area a level is authored for stays whole
// on every screen and window: the reference width of view by the height of view at
// widestAspect (at 20 units from the camera, with the defaults, 23.2 by 9.95 units). A change of
// screen size or orientation shows on the next frame. Angles in degrees, all of it in 32-bit
// floats. On the camera object; main thread only.
class HorizontalFOVFitter : public engine::Component {
public:
    // The view is fitted to the whole screen, not to its safe area.
    static constexpr bool LimitedToSafeArea = false;

    // Fits each frame; when false the camera is held at baseFieldOfView instead. Authored.
    bool isEnabled = true;
    // The reference screen, x = width and y = height (pixels; only their ratio counts). Authored,
    // both positive.
    glm::vec2 baseAspect{2340.0f, 1080.0f};
    // The vertical field of view on the reference screen, degrees in (0, 180). Authored.
    float baseFieldOfView = 30.0f;
    // The widest screen shape, width / height, fitted to the reference width; wider screens keep
    // its height of view instead (21:9 by default). Authored, positive.
    float widestAspect = 21.0f / 9.0f;
    // Fits the play area into the screen below the top band (ScreenLayout::TopBandPixels), where
    // the level's screen buttons, title and hint sit, so that none of them covers it: the fit
    // above is made for the screen less the band, the field of view opens to the whole screen
    // and the camera's lensShift lowers the view by half the band. Authored; off by default.
    bool keepTopBandFree = false;

    // The camera's vertical field of view and lens shift for a `screen` of pixels whose top
    // `bandPixels` are kept free (0 for none).
    struct Fit {
        float fieldOfView;
        glm::vec2 lensShift;
    };
    Fit FitFor(glm::vec2 screen, float bandPixels) const;

    // width / height.
    static float CalcAspect(float width, float height);
    // The horizontal field of view of a view `verticalFOV` degrees tall on a screen of `aspect`.
    static float CalcHorizontalFOV(float verticalFOV, float aspect);
    // The vertical field of view of a view `horizontalFOV` degrees wide on a screen of `aspect`.
    static float CalcVerticalFOV(float horizontalFOV, float aspect);

    // Fits the main camera now, as every frame's LateUpdate does (a camera made late in a frame
    // is fitted before anything looks through it).
    void FitNow();

    void LateUpdate() override;
};

}  // namespace game
