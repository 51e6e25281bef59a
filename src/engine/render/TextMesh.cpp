/*
 * Keeps world text listed with the renderer that was current when it was enabled, until it is
 * disabled or destroyed, and gives its tinted colour.
 */
#include "engine/render/TextMesh.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {

TextMesh::~TextMesh() {
    if (registeredWith_)
        registeredWith_->Remove(*this);
}

void TextMesh::OnEnable() {
    if (registeredWith_)
        return;
    registeredWith_ = Renderer::Current();
    if (registeredWith_)
        registeredWith_->Add(*this);
}

void TextMesh::OnDisable() {
    if (registeredWith_)
        registeredWith_->Remove(*this);
    registeredWith_ = nullptr;
}

glm::vec4 TextMesh::DrawnColor() const {
    // Multiplies channel by channel, alpha included, so a half-transparent material halves the
    // text's alpha.
    return material_ ? color * material_->color : color;
}

}  // namespace engine
