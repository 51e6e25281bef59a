/*
 * Registers the button with the current renderer while enabled, and works out its rectangle and
 * panel colour from the public fields on each call, so edits show without a notification.
 */
#include "engine/render/ScreenButton.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenLayout.h"

namespace engine {

ScreenButton::~ScreenButton() {
    if (registeredWith_)
        registeredWith_->Remove(*this);
}

void ScreenButton::OnEnable() {
    if (registeredWith_)
        return;
    registeredWith_ = Renderer::Current();
    if (registeredWith_)
        registeredWith_->Add(*this);
}

void ScreenButton::OnDisable() {
    if (registeredWith_)
        registeredWith_->Remove(*this);
    registeredWith_ = nullptr;
    // A button disabled while held would otherwise come back still drawn pushed in.
    pressedLook_ = false;
}

PixelRect ScreenButton::ScreenRect() const {
    ScreenLayout layout = ScreenLayout::Current();
    return layout.Place(anchor, offset, size, layout.MinimumTouchPixels());
}

glm::vec4 ScreenButton::DrawnColor() const {
    glm::vec4 panel = material_ ? color * material_->color : color;
    if (!interactable) {
        float grey = glm::dot(glm::vec3(panel), glm::vec3(0.3f, 0.59f, 0.11f));
        // Mixes 70% towards the panel's own brightness and cuts alpha to 60%, so 0.94 becomes
        // 0.564.
        panel = glm::vec4(glm::mix(glm::vec3(panel), glm::vec3(grey), 0.7f), panel.w * 0.6f);
    }
    return panel;
}

}  // namespace engine
