#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Anchor.h"
#include "engine/render/RendererSlot.h"
#include "engine/scene/Component.h"

namespace engine {

class Material;

// Text drawn flat on the screen over the 3D view, hung from a screen corner, edge or the centre
// and scaled with the screen (ScreenLayout). Antialiased DejaVu Sans with a soft drop shadow so it
// reads over any background. Hidden while its object is inactive or it is disabled. Main thread
// only.
class ScreenLabel : public Component {
public:
    ~ScreenLabel() override;

    // What it shows; UTF-8, '\n' starts a new line.
    std::string text;
    // Which screen point the label hangs from; lines align to the same side.
    Anchor anchor = Anchor::Top;
    // Distance from the anchored screen edges, inward, in reference pixels (ScreenLayout::Place).
    glm::vec2 offset{0.0f, 48.0f};
    // Height of one line, reference pixels.
    float fontSize = 72.0f;
    // The widest a line may be, reference pixels: longer text wraps at spaces (and a word wider
    // than this alone shrinks the text). 0 lets lines be as long as they are.
    float maxWidth = 0.0f;
    // Text colour (sRGB); multiplied by the font material's colour when there is one.
    glm::vec4 color{1.0f};
    bool bold = true;
    // A soft dark shadow under the letters.
    bool shadow = true;
    // Screen items draw in increasing order, then in scene order.
    int sortOrder = 0;

    const std::shared_ptr<Material>& FontMaterial() const { return material_; }
    void SetFontMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    // The colour the text is drawn in.
    glm::vec4 DrawnColor() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Material> material_;
    RendererSlot slot_;
};

}  // namespace engine
