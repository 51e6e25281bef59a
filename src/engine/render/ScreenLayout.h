#pragma once

#include <glm/glm.hpp>

#include "engine/render/Anchor.h"
#include "engine/render/PixelRect.h"

namespace engine {

// How screen controls are sized and placed. Controls are authored in pixels of the reference
// screen (assets/project.json, 2340 x 1080) and scale with the real screen by the geometric mean
// of its width and height ratios, so a layout keeps its proportions on any phone. Anything a thumb
// presses is never smaller than kMinimumTouchMillimetres on the real screen, worked out from its
// dots per inch.
class ScreenLayout {
public:
    // The smallest side of a touch target, millimetres.
    static constexpr float kMinimumTouchMillimetres = 9.0f;
    // The band along the top of the screen kept for the screen's own buttons and text (a level's
    // list, retry and pause buttons, its title and hint), reference pixels; a view fitted to
    // stay clear of it (HorizontalFOVFitter) keeps the play area below it.
    static constexpr float kTopBandReference = 184.0f;

    // `screen` in pixels, `reference` in reference pixels, `dpi` dots per inch of the screen.
    ScreenLayout(glm::ivec2 screen, glm::vec2 reference, float dpi);
    // The running engine's screen (the renderer's drawable and density, the project's reference
    // size); the default window without an engine.
    static ScreenLayout Current();

    glm::ivec2 ScreenSize() const { return screen_; }
    // Screen pixels per reference pixel.
    float Scale() const { return scale_; }
    float Dpi() const { return dpi_; }
    // kMinimumTouchMillimetres in screen pixels.
    float MinimumTouchPixels() const;
    // The top band in screen pixels: kTopBandReference scaled, and at least tall enough for a
    // thumb-sized button and its margins, never more than a third of the screen.
    float TopBandPixels() const;

    // The rectangle of a control hung from `anchor`: `offset` is its distance from the anchored
    // screen edges, inward, in reference pixels (along a centred axis: right and up); `size` is in
    // reference pixels and grows to at least `minimumPixels` on each side.
    PixelRect Place(Anchor anchor, glm::vec2 offset, glm::vec2 size,
                    float minimumPixels = 0.0f) const;

private:
    glm::ivec2 screen_;
    float scale_;
    float dpi_;
};

}  // namespace engine
