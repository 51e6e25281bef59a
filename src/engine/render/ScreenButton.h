#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Anchor.h"
#include "engine/render/PixelRect.h"
#include "engine/render/RendererSlot.h"
#include "engine/scene/Component.h"

namespace engine {

class Material;
class ScreenLayout;

// A flat button drawn on the screen over the 3D view: a rounded colour panel (or an image
// material's colour) with a label or a symbol, hung from a screen corner and scaled with the
// screen, never smaller than a thumb (ScreenLayout::kMinimumTouchMillimetres). This is only its
// look: pointer handling reads ScreenRect() and sets the pressed look. Main thread only.
class ScreenButton : public Component {
public:
    ~ScreenButton() override;

    // Which screen point the button hangs from.
    Anchor anchor = Anchor::TopLeft;
    // Distance from the anchored screen edges, inward, in reference pixels.
    glm::vec2 offset{48.0f, 48.0f};
    // Inside a ScreenPanel (on the parent object): where the button's top-left corner sits,
    // reference pixels from the panel's `anchor` point, x to the right and y up; `offset` is
    // then unused.
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    // Width and height, reference pixels (grown to the thumb minimum on small dense screens).
    glm::vec2 size{170.0f, 170.0f};
    // Panel colour (sRGB, alpha for a see-through panel); multiplied by the image material's.
    glm::vec4 color{0.98f, 0.97f, 0.94f, 0.94f};
    // The label: text or a symbol (UTF-8), centred on the panel.
    std::string text;
    glm::vec4 textColor{0.23f, 0.29f, 0.38f, 1.0f};
    // Label line height, reference pixels; 0 sizes it to the panel.
    float fontSize = 0.0f;
    bool bold = true;
    // Corner radius as a fraction of the shorter side (0 square, 0.5 round).
    float cornerRadius = 0.3f;
    // A button that cannot be used is drawn greyed out.
    bool interactable = true;
    // Screen items draw in increasing order, then in scene order.
    int sortOrder = 0;

    // Where the button is on the screen now, pixels from the bottom left (inside its parent's
    // ScreenPanel when there is one).
    PixelRect ScreenRect() const;
    // Where it is on the screen of `layout`.
    PixelRect RectIn(const ScreenLayout& layout) const;
    // Draws the button pushed in (pointer handling sets it while a finger holds it).
    void SetPressedLook(bool pressed) { pressedLook_ = pressed; }
    bool PressedLook() const { return pressedLook_; }

    // The image material that colours the panel, or null.
    const std::shared_ptr<Material>& ImageMaterial() const { return material_; }
    void SetImageMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    // The panel colour as drawn (image material and interactable applied, before the pressed
    // look).
    glm::vec4 DrawnColor() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Material> material_;
    RendererSlot slot_;
    bool pressedLook_ = false;
};

}  // namespace engine
