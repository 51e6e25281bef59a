/*
 * Turns pointer events into one pressed state, and that state into glow, sound and a command.
 * Pointer down and up, leaving the view and destruction all go through SetPressed, which runs the
 * virtual DidChangePressed only on a real change. Buttons with the same manager share its
 * LastPressedButton, which decides whether a release may send Stop. Start has to run before the
 * glow can show, since it finds the renderer that GlowMaterial reads.
 */
#include "game/controls/ButtonObjectBase.h"

#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/commands/MovementManager.h"

namespace game {

void ButtonObjectBase::OnPointerDown(const engine::PointerEvent& /*event*/) {
    if (cameraClipping && !IsInsideRect())
        return;
    if (pressed)
        return;
    SetPressed(true);
}

void ButtonObjectBase::OnPointerUp(const engine::PointerEvent& /*event*/) {
    SetPressed(false);
}

void ButtonObjectBase::OnPointerEnter(const engine::PointerEvent& /*event*/) {}

void ButtonObjectBase::OnPointerExit(const engine::PointerEvent& /*event*/) {}

void ButtonObjectBase::SetPressed(bool value) {
    if (value == pressed)
        return;
    // Stored before the hook runs, so Pressed() already gives the new state inside
    // DidChangePressed.
    pressed = value;
    DidChangePressed(value);
}

void ButtonObjectBase::DidChangePressed(bool bPressed) {
    // Glow and sound do not need the manager, so a button without one still reacts to a press.
    SetEmission(bPressed);
    MovementManager* manager = movement.Get();
    ButtonInput command = ButtonInput::Stop;
    if (bPressed) {
        if (SoundManager* sound = SoundManager::instance())
            sound->playSE(buttonSound);
        if (!manager)
            return;
        manager->LastPressedButton.Reset(&GetObject());
        command = InputValue();
    } else {
        // A control pressed later keeps its command.
        if (!manager || manager->LastPressedButton.Get() != &GetObject())
            return;
    }
    // Example: A is held, then B is pressed. Releasing A returns above, because B is the last
    // pressed; releasing B gets here and sends Stop, even while A is still down.
    manager->SetInputValue(command);
}

void ButtonObjectBase::SetEmission(bool on) {
    if (on)
        SetEmissionColor(emissionColorOn, intensityOn);
    else
        SetEmissionColor(emissionColorOff, intensityOff);
}

void ButtonObjectBase::SetEmissionColor(const glm::vec4& color, float intensity) {
    // With intensityOn at 1.2 the factor is about 2.3, so a red of 0.8 becomes about 1.84;
    // intensityOff at 0 gives a factor of 1 and leaves the colour as it is.
    if (engine::Material* material = GlowMaterial())
        material->SetColor(engine::Material::kEmissionColor, color * std::pow(2.0f, intensity));
}

engine::Material* ButtonObjectBase::GlowMaterial() const {
    engine::MeshRenderer* renderer = glowRenderer.Get();
    return renderer ? &renderer->Material() : nullptr;
}

void ButtonObjectBase::SetHighContrast(bool on) {
    // A repeated switch-on must stop here: it would save kFace as the authored colour and lose the
    // real one.
    if (on == highContrast_)
        return;
    highContrast_ = on;
    constexpr glm::vec4 kFace{1.0f, 0.82f, 0.0f, 0.0f};
    constexpr glm::vec4 kSymbol{0.0f, 0.0f, 0.0f, 1.0f};
    constexpr glm::vec4 kStand{0.95f, 0.95f, 0.95f, 1.0f};
    if (on) {
        authoredEmissionOff_ = emissionColorOff;
        emissionColorOff = kFace;
    } else {
        emissionColorOff = authoredEmissionOff_;
    }
    // Every part of the control, down through its children, by the material it was made with.
    std::vector<engine::Transform*> open = {&GetTransform()};
    while (!open.empty()) {
        engine::Transform* at = open.back();
        open.pop_back();
        // Children are queued before the checks below, so passing over an object does not pass
        // over what hangs under it.
        for (engine::Transform* child : at->Children())
            open.push_back(child);
        auto* renderer = at->GetObject().GetComponent<engine::MeshRenderer>();
        if (!renderer || renderer == glowRenderer.Get() || !renderer->SharedMaterial())
            continue;
        // Only the renderer's own material is recoloured; the shared one supplies the colour to go
        // back to, so none has to be saved per part.
        const engine::Material& shared = *renderer->SharedMaterial();
        if (shared.AssetPath() == "materials/control_symbol")
            renderer->Material().color = on ? kSymbol : shared.color;
        else if (shared.AssetPath() == "materials/pedestal")
            renderer->Material().color = on ? kStand : shared.color;
    }
    // emissionColorOff has just changed, so a released button needs repainting; a held one stays
    // in emissionColorOn.
    SetEmission(pressed);
}

bool ButtonObjectBase::IsInsideRect() const {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera)
        return true;
    const glm::vec3 viewport = camera->WorldToViewportPoint(GetTransform().Position());
    return rect.Contains({viewport.x, viewport.y});
}

void ButtonObjectBase::ReportField(const char* field, const std::string& problem) const {
    engine::Log::Error(TypeName() + " on \"" + GetObject().Path() + "\": field " + field + " " +
                       problem);
}

void ButtonObjectBase::Start() {
    if (!movement && SendsMovementCommands())
        ReportField("movement", "is not set; the button sends no command");
    engine::Object* light = buttonLight.Get();
    engine::MeshRenderer* renderer = light ? light->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!light) {
        ReportField("buttonLight", "is not set; the button does not glow");
    } else if (!renderer) {
        ReportField("buttonLight", "names \"" + light->Path() +
                                       "\", which has no MeshRenderer; the button does not glow");
    }
    // Null when the light or its renderer is missing; GlowMaterial then returns null and the glow
    // calls do nothing.
    glowRenderer.Reset(renderer);
    if (engine::Material* material = GlowMaterial()) {
        material->EnableKeyword(engine::Material::kEmissionKeyword);
        material->SetColor(engine::Material::kEmissionColor, emissionColorOff);
    }
}

void ButtonObjectBase::ReleaseWhenOffScreen() {
    if (cameraClipping && pressed && !IsInsideRect())
        SetPressed(false);
}

void ButtonObjectBase::Update() {
    ReleaseWhenOffScreen();
}

void ButtonObjectBase::OnDestroy() {
    // Does nothing on a released button; on a held one the virtual hook also runs the release
    // steps of derived buttons.
    SetPressed(false);
}

void ButtonObjectBase::DumpState(nlohmann::json& state) const {
    state["pressed"] = pressed;
}

}  // namespace game
