#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Anchor.h"
#include "engine/render/RendererSlot.h"
#include "engine/scene/Component.h"

namespace engine {

class Material;

// Text standing in the world: drawn in its object's xy plane (readable from the camera side,
// -z), scaled and turned with the object, antialiased at any size (DejaVu Sans). A font material
// tints it by its colour, as the level select's box labels swap materials. Main thread only.
class TextMesh : public Component {
public:
    ~TextMesh() override;

    // What it shows; UTF-8, '\n' starts a new line.
    std::string text;
    // Height of one line of text, world units.
    float fontSize = 0.5f;
    // Text colour (sRGB, alpha fades it); multiplied by the font material's colour.
    glm::vec4 color{1.0f};
    // Which point of the text block sits at the object's origin; lines align to the same side.
    Anchor anchor = Anchor::Center;
    bool bold = false;
    // Distance between lines as a multiple of the line height.
    float lineSpacing = 1.0f;

    // The font material, or null for none.
    const std::shared_ptr<Material>& FontMaterial() const { return material_; }
    void SetFontMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    // The colour the text is drawn in: color times the font material's colour.
    glm::vec4 DrawnColor() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Material> material_;
    RendererSlot slot_;
};

}  // namespace engine
