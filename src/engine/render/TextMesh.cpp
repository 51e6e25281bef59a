/*
 * Keeps the text in its renderer slot while enabled and tints its colour by the font material's.
 */
#include "engine/render/TextMesh.h"

#include "engine/render/Material.h"

namespace engine {

TextMesh::~TextMesh() {
    slot_.Leave(*this);
}

void TextMesh::OnEnable() {
    slot_.Join(*this);
}

void TextMesh::OnDisable() {
    slot_.Leave(*this);
}

glm::vec4 TextMesh::DrawnColor() const {
    return material_ ? color * material_->color : color;
}

}  // namespace engine
