/*
 * Turns presses on a level box into a single held flag, with a lit label and a sound to show it.
 * Pointer events and Start are the inputs; down, up and exit all go through SetPressed, so label
 * and flag change together there.
 */
#include "game/controls/WalkLightBox.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenLabel.h"
#include "engine/scene/Object.h"
#include "game/services/SoundManager.h"

namespace game {

void WalkLightBox::OnPointerDown(const engine::PointerEvent& /*event*/) {
    engine::Log::Info("Walk Light Box : OnPointerDown");
    const engine::Camera* camera = engine::Camera::Main();
    // The test uses the box's own position, not the pointer's. With no main camera it falls back
    // to the middle of the view, (0.5, 0.5).
    const glm::vec3 viewport = camera ? camera->WorldToViewportPoint(GetTransform().Position())
                                      : glm::vec3(0.5f, 0.5f, 1.0f);
    if (rect.Contains({viewport.x, viewport.y}))
        SetPressed(true);
}

void WalkLightBox::OnPointerUp(const engine::PointerEvent& /*event*/) {
    SetPressed(false);
}

void WalkLightBox::OnPointerEnter(const engine::PointerEvent& /*event*/) {}

void WalkLightBox::OnPointerExit(const engine::PointerEvent& /*event*/) {
    SetPressed(false);
}

void WalkLightBox::SetPressed(bool value) {
    // Makes repeats harmless: an up followed by an exit relights nothing the second time.
    if (value == pressed)
        return;
    engine::Log::Info(std::string("Walk Light Box : ") + (pressed ? "True" : "False"));
    pressed = value;
    if (engine::ScreenLabel* label = walkText.Get())
        if (const std::shared_ptr<engine::Material>& look = pressed ? matOn : matOff)
            label->SetFontMaterial(look);
    if (pressed)
        if (SoundManager* sound = SoundManager::instance())
            sound->playSE(SoundManager::SoundIndex::ArrowButton);
}

void WalkLightBox::Start() {
    if (!walkText)
        engine::Log::Error(TypeName() + " on \"" + GetObject().Path() +
                           "\": field walkText is not set; nothing lights up");
    // Sets the look directly because pressed already starts false, so SetPressed(false) would
    // return before touching the label.
    if (engine::ScreenLabel* label = walkText.Get(); label && matOff)
        label->SetFontMaterial(matOff);
}

void WalkLightBox::DumpState(nlohmann::json& state) const {
    state["pressed"] = pressed;
}

}  // namespace game
