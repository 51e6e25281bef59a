/*
 * Keeps the button in its renderer slot while enabled, and works out its rectangle and colour
 * afresh on each call, so changed fields show at once.
 */
#include "engine/render/ScreenButton.h"

#include "engine/render/Material.h"
#include "engine/render/ScreenLayout.h"
#include "engine/render/ScreenPanel.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

ScreenButton::~ScreenButton() {
    slot_.Leave(*this);
}

void ScreenButton::OnEnable() {
    slot_.Join(*this);
}

void ScreenButton::OnDisable() {
    slot_.Leave(*this);
    // A button disabled while held must not come back looking pushed in.
    pressedLook_ = false;
}

PixelRect ScreenButton::ScreenRect() const {
    return RectIn(ScreenLayout::Current());
}

PixelRect ScreenButton::RectIn(const ScreenLayout& layout) const {
    if (const Transform* parent = GetTransform().Parent())
        if (const auto* panel = parent->GetObject().GetComponent<ScreenPanel>())
            return panel->PlaceInside(layout, anchor, anchoredPosition, size,
                                      layout.MinimumTouchPixels());
    return layout.Place(anchor, offset, size, layout.MinimumTouchPixels());
}

glm::vec4 ScreenButton::DrawnColor() const {
    glm::vec4 panel = material_ ? color * material_->color : color;
    if (!interactable) {
        // Perceived brightness: pure red gives 0.3, so its red falls to 0.51 and its green and
        // blue rise to 0.21, a muted red rather than full grey.
        float grey = glm::dot(glm::vec3(panel), glm::vec3(0.3f, 0.59f, 0.11f));
        panel = glm::vec4(glm::mix(glm::vec3(panel), glm::vec3(grey), 0.7f), panel.w * 0.6f);
    }
    return panel;
}

}  // namespace engine
