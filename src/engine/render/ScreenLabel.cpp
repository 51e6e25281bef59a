/*
 * Lists the label with the current renderer while it is enabled and tints its text by the font
 * material.
 */
#include "engine/render/ScreenLabel.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {

ScreenLabel::~ScreenLabel() {
    if (registeredWith_)
        registeredWith_->Remove(*this);
}

void ScreenLabel::OnEnable() {
    // Already registered, so a second enable does not add the label twice.
    if (registeredWith_)
        return;
    registeredWith_ = Renderer::Current();
    if (registeredWith_)
        registeredWith_->Add(*this);
}

void ScreenLabel::OnDisable() {
    if (registeredWith_)
        registeredWith_->Remove(*this);
    // Cleared so the destructor does not remove it again.
    registeredWith_ = nullptr;
}

glm::vec4 ScreenLabel::DrawnColor() const {
    return material_ ? color * material_->color : color;
}

}  // namespace engine
