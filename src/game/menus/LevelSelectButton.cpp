#include "game/menus/LevelSelectButton.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/ScreenButton.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Object.h"
#include "game/flow/SceneTransitions.h"
#include "game/flow/ScenesData.h"
#include "game/services/SoundManager.h"

namespace game {

void LevelSelectButton::Awake() {
    if (!numberText)
        numberText = GetObject().GetComponent<engine::ScreenButton>();
    engine::ScreenButtonInput::Awake();
}

void LevelSelectButton::OnDisable() {
    engine::ScreenButtonInput::OnDisable();
    SetLabelMaterial(matDisabled);
}

void LevelSelectButton::OnPointerDown(const engine::PointerEvent& event) {
    engine::ScreenButtonInput::OnPointerDown(event);
    SetLabelMaterial(matOn);
    if (SoundManager* sounds = SoundManager::instance())
        sounds->playSE(SoundManager::SoundIndex::ArrowButton);
}

void LevelSelectButton::OnPointerUp(const engine::PointerEvent& event) {
    // The base clicks when the pointer comes up over the button: the label is released first.
    SetLabelMaterial(matOff);
    engine::ScreenButtonInput::OnPointerUp(event);
}

void LevelSelectButton::OnPointerExit(const engine::PointerEvent& event) {
    engine::ScreenButtonInput::OnPointerExit(event);
    SetLabelMaterial(matOff);
}

void LevelSelectButton::Click() {
    // Only the primary button makes pointers at all (Input), so every click is one.
    if (Interactable())
        OnClick();
}

void LevelSelectButton::OnClick() {
    std::string scene = ScenesData::SceneName(LevelNumber);
    // Through the fade; a scene that cannot be loaded is logged there.
    SceneTransitions::LoadScene(scene);
}

void LevelSelectButton::SetButtonText(const std::string& text) {
    if (numberText)
        numberText->text = text;
}

void LevelSelectButton::SetImageMaterial(const std::shared_ptr<engine::Material>& material) {
    if (numberText)
        numberText->SetImageMaterial(material);
}

void LevelSelectButton::SetLabelMaterial(const std::shared_ptr<engine::Material>& material) {
    if (numberText && material)
        numberText->textColor = material->color;
}

}  // namespace game
