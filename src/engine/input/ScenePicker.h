#pragma once

#include "engine/input/PointerPicker.h"

namespace engine {

class Input;

// The picker Input uses unless told otherwise: the screen is the renderer's (Screen), rays go
// from the main camera through the pointer, and the physics world's nearest collider along the
// ray is what is under it, skipping the "Ignore Raycast" layer, and triggers unless Input says
// otherwise. Without a main camera or a physics world nothing is under any pointer. Owned by
// Input; main thread only.
class ScenePicker : public PointerPicker {
public:
    explicit ScenePicker(const Input& input) : input_(input) {}

    glm::vec2 ScreenSize() override;
    PointerHit Pick(glm::vec2 screenPosition) override;
    std::optional<glm::vec2> WorldToScreen(const glm::vec3& worldPosition) override;

private:
    const Input& input_;
};

}  // namespace engine
