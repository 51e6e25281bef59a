/*
 * Keeps the label in its renderer slot while enabled and tints its colour, alpha included, by the
 * font material's.
 */
#include "engine/render/ScreenLabel.h"

#include "engine/render/Material.h"

namespace engine {

ScreenLabel::~ScreenLabel() {
    slot_.Leave(*this);
}

void ScreenLabel::OnEnable() {
    slot_.Join(*this);
}

void ScreenLabel::OnDisable() {
    slot_.Leave(*this);
}

glm::vec4 ScreenLabel::DrawnColor() const {
    return material_ ? color * material_->color : color;
}

}  // namespace engine
