#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/input/ScreenButtonInput.h"
#include "engine/scene/Ref.h"

namespace engine {
class Material;
class ScreenButton;
}  // namespace engine

namespace game {

// One button of the flat level screen: a screen button that loads its level when clicked (a
// pointer that went down on it comes up still over it). Its label, drawn by the ScreenButton
// `numberText`, takes the colour of `matOn` while held, `matOff` when released and `matDisabled`
// while the button is switched off; a press plays the arrow sound. The screen button's own
// click operation is not called. Main thread only.
class LevelSelectButton : public engine::ScreenButtonInput {
public:
    // The button that draws the label; the ScreenButton on the same object when not set.
    engine::Ref<engine::ScreenButton> numberText;
    // Label materials: switched off, released, held.
    std::shared_ptr<engine::Material> matDisabled;
    std::shared_ptr<engine::Material> matOff;
    std::shared_ptr<engine::Material> matOn;
    // The level the button loads.
    int32_t LevelNumber = 0;

    // Loads the scene "Level" + LevelNumber.
    void OnClick();
    // The label's text.
    void SetButtonText(const std::string& text);
    // The button's image material (the row's).
    void SetImageMaterial(const std::shared_ptr<engine::Material>& material);

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    void OnPointerExit(const engine::PointerEvent& event) override;
    void Click() override;

private:
    void SetLabelMaterial(const std::shared_ptr<engine::Material>& material);
};

}  // namespace game
