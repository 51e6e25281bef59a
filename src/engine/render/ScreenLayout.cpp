/*
 * Turns reference pixels into whole screen pixels. The constructor fixes one scale for both axes,
 * and the touch minimum, top band and placement are all derived from it and the density.
 */
#include "engine/render/ScreenLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Project.h"
#include "engine/core/EngineContext.h"
#include "engine/render/Renderer.h"

namespace engine {

// Clamping both sizes to at least 1 keeps the scale positive and free of division by zero; an
// unknown density counts as 96.
ScreenLayout::ScreenLayout(glm::ivec2 screen, glm::vec2 reference, float dpi)
    : screen_(glm::max(screen, glm::ivec2(1))), dpi_(dpi > 0.0f ? dpi : 96.0f) {
    glm::vec2 safeReference = glm::max(reference, glm::vec2(1.0f));
    scale_ = std::sqrt(static_cast<float>(screen_.x) / safeReference.x *
                       static_cast<float>(screen_.y) / safeReference.y);
}

ScreenLayout ScreenLayout::Current() {
    glm::vec2 reference(2340.0f, 1080.0f);
    if (EngineContext::Exists())
        reference = EngineContext::Get().GetProject().ReferenceScreen();
    return ScreenLayout(Renderer::CurrentScreenSize(), reference, Renderer::CurrentDpi());
}

float ScreenLayout::MinimumTouchPixels() const {
    return kMinimumTouchMillimetres / 25.4f * dpi_;
}

float ScreenLayout::TopBandPixels() const {
    // Margins of a button in the band, reference pixels: the band holds the button and them.
    constexpr float kMargins = 44.0f;
    // At scale 0.5 and 400 dpi the thumb wins: about 142 + 22 = 164 pixels against 92.
    float band = std::max(kTopBandReference * scale_, MinimumTouchPixels() + kMargins * scale_);
    return std::min(band, static_cast<float>(screen_.y) / 3.0f);
}

PixelRect ScreenLayout::Place(Anchor anchor, glm::vec2 offset, glm::vec2 size,
                              float minimumPixels) const {
    glm::vec2 point = AnchorPoint(anchor);
    glm::vec2 pixels = glm::max(size * scale_, glm::vec2(minimumPixels));
    // Inward from the edge the control hangs from; right and up along a centred axis.
    glm::vec2 inward(point.x > 0.75f ? -1.0f : 1.0f, point.y > 0.75f ? -1.0f : 1.0f);
    glm::vec2 screen(static_cast<float>(screen_.x), static_cast<float>(screen_.y));
    // Subtracting point * pixels puts the control's own matching corner at the anchor. Top right
    // on 1170 x 540 at scale 0.5, offset 48 and size 170 give x = 1170 - 24 - 85 = 1061.
    glm::vec2 origin = point * screen + offset * scale_ * inward - point * pixels;
    return {std::round(origin.x), std::round(origin.y), std::round(pixels.x), std::round(pixels.y)};
}

}  // namespace engine
