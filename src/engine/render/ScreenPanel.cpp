/*
 * Places the panel through the layout, then its children relative to the panel's unclamped
 * rectangle.
 */
#include "engine/render/ScreenPanel.h"

#include <cmath>

#include "engine/render/ScreenLayout.h"

namespace engine {

PixelRect ScreenPanel::ScreenRect() const {
    return RectIn(ScreenLayout::Current());
}

PixelRect ScreenPanel::RectIn(const ScreenLayout& layout) const {
    return layout.Place(anchor, offset, size);
}

PixelRect ScreenPanel::PlaceInside(const ScreenLayout& layout, Anchor point, glm::vec2 position,
                                   glm::vec2 childSize, float minimumPixels) const {
    PixelRect panel = RectIn(layout);
    glm::vec2 corner = glm::vec2(panel.x, panel.y) +
                       AnchorPoint(point) * glm::vec2(panel.width, panel.height) +
                       position * layout.Scale();
    glm::vec2 pixels = glm::max(childSize * layout.Scale(), glm::vec2(minimumPixels));
    // The corner is the child's top left but a PixelRect starts at the bottom left, so the height
    // comes off y. Growing to the minimum therefore extends a child right and down.
    return {std::round(corner.x), std::round(corner.y - pixels.y), std::round(pixels.x),
            std::round(pixels.y)};
}

}  // namespace engine
