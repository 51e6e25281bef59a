/*
 * Turns pointer presses on an arrow into movement input for the carousel, with a glow and a sound.
 * Pointer down, pointer up and destruction all go through SetPressed, which acts only on a change.
 * Start has to find the renderer before the glow can show; without it the arrow still steers.
 */
#include "game/menus/ButtonCharacterSelect.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "game/menus/CharacterSelect.h"
#include "game/services/SoundManager.h"

namespace game {

void ButtonCharacterSelect::Start() {
    engine::Object* arrow = arrowObject.Get();
    glowRenderer.Reset(arrow ? arrow->GetComponent<engine::MeshRenderer>() : nullptr);
    if (!glowRenderer)
        engine::Log::Error(TypeName() + " on \"" + GetObject().Path() +
                           "\": field arrowObject has no MeshRenderer; the arrow does not glow");
    // The released colour is written unscaled, which matches SetEmission(false) because 2 to the
    // power of intensityOff is 1.
    if (engine::Material* material = GlowMaterial()) {
        material->EnableKeyword(engine::Material::kEmissionKeyword);
        material->SetColor(engine::Material::kEmissionColor, emissionColorOff);
    }
}

// Without this, an arrow destroyed while held would leave its direction set in the carousel.
void ButtonCharacterSelect::OnDestroy() {
    SetPressed(false);
}

void ButtonCharacterSelect::OnPointerDown(const engine::PointerEvent& /*event*/) {
    SetPressed(true);
}

void ButtonCharacterSelect::OnPointerUp(const engine::PointerEvent& /*event*/) {
    SetPressed(false);
}

void ButtonCharacterSelect::OnPointerEnter(const engine::PointerEvent& /*event*/) {}

void ButtonCharacterSelect::OnPointerExit(const engine::PointerEvent& /*event*/) {}

void ButtonCharacterSelect::SetPressed(bool value) {
    // A repeated value ends here, so destroying a released arrow sends no second Stop.
    if (value == pressed)
        return;
    pressed = value;
    SetEmission(value);
    if (value) {
        if (SoundManager* sounds = SoundManager::instance())
            sounds->playSE(SoundManager::SoundIndex::ArrowButton);
    }
    if (characterSelect)
        characterSelect->SetMoveInput(value ? direction : MoveState::Stop);
    engine::Log::Info(GetObject().Name() + " is pressed = " + (value ? "True" : "False"));
}

void ButtonCharacterSelect::SetEmission(bool on) {
    if (on)
        SetEmissionColor(emissionColorOn, intensityOn);
    else
        SetEmissionColor(emissionColorOff, intensityOff);
}

// With intensityOn the factor is 2^1.2, about 2.3, so the pressed red of 0.8 becomes about 1.84.
void ButtonCharacterSelect::SetEmissionColor(const glm::vec4& color, float intensity) {
    if (engine::Material* material = GlowMaterial())
        material->SetColor(engine::Material::kEmissionColor, color * std::pow(2.0f, intensity));
}

engine::Material* ButtonCharacterSelect::GlowMaterial() const {
    return glowRenderer ? &glowRenderer->Material() : nullptr;
}

}  // namespace game
