#pragma once

#include <glm/glm.hpp>

#include "engine/render/Anchor.h"
#include "engine/render/PixelRect.h"
#include "engine/scene/Component.h"

namespace engine {

class ScreenLayout;

// A rectangle of the screen that screen buttons are laid out in. It hangs from a screen point
// like a button (ScreenLayout::Place: anchor, offset and size in reference pixels, scaled with
// the screen); a ScreenButton whose parent object carries a panel is placed inside the panel by
// its `anchoredPosition` instead of on the screen. The panel draws nothing itself. Main thread
// only.
class ScreenPanel : public Component {
public:
    // Which screen point the panel hangs from.
    Anchor anchor = Anchor::Top;
    // Distance from the anchored screen edges, inward, reference pixels.
    glm::vec2 offset{0.0f, 0.0f};
    // Width and height, reference pixels.
    glm::vec2 size{1000.0f, 1000.0f};

    // Where the panel is on the screen now, pixels from the bottom left.
    PixelRect ScreenRect() const;
    // Where it is on the screen of `layout`.
    PixelRect RectIn(const ScreenLayout& layout) const;
    // A rectangle inside the panel on the screen of `layout`: its top-left corner `position`
    // reference pixels (x right, y up) from the panel's `point`, `size` reference pixels grown
    // to `minimumPixels`.
    PixelRect PlaceInside(const ScreenLayout& layout, Anchor point, glm::vec2 position,
                          glm::vec2 size, float minimumPixels = 0.0f) const;
};

}  // namespace engine
