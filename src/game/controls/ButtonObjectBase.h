#pragma once

#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/input/PointerHandler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/commands/ButtonInput.h"
#include "game/services/SoundManager.h"

namespace engine {
class Material;
class MeshRenderer;
class Object;
}  // namespace engine

namespace game {

class MovementManager;

// A control button standing in the level: a pointer down on it presses it, the pointer going
// up (wherever it is) releases it. Pressing lights its glow, plays its sound, makes it the
// movement manager's LastPressedButton and hands the manager its command; releasing puts the
// glow out and, when it is still the last pressed, sends Stop. A button only takes a press, and
// only stays pressed, while its position is seen inside `rect` of the main camera's view
// (cameraClipping), so a held button that the level turns off the screen lets go by itself;
// destroying a held button lets go too. The base of the whole family (arrow, dash, symbol,
// switch, the four-way arrow and the level-select arrows); a plain one sends the command stored
// in it. The glowing part is a child object with its own renderer (`buttonLight`), whose own
// material instance takes the emission colour. Main thread only.
class ButtonObjectBase : public engine::Component, public engine::PointerHandler {
public:
    // An area of the main camera's view in viewport coordinates (0..1 from the left and from
    // the bottom).
    struct Rect {
        float x = 0.0f;
        float y = 0.0f;
        float width = 1.0f;
        float height = 1.0f;

        // Left and bottom edges inside, right and top edges outside.
        bool Contains(const glm::vec2& point) const {
            return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
        }
    };

    // Glow exponents: the emission colour is scaled by 2 to these powers.
    static constexpr float intensityOff = 0.0f;
    static constexpr float intensityOn = 1.2f;
    // The press area is the fixed `rect`, never the screen's safe area.
    static constexpr bool LimitedToSafeArea = false;

    // Where the button must be seen for a press to count; the whole view.
    Rect rect;
    // The command sent on press; authored for plain, symbol and switch buttons, computed from
    // the facing for arrows and dash buttons.
    ButtonInput inputValue = ButtonInput::Stop;
    // The level's movement manager, receiver of the command; authored, required.
    engine::Ref<MovementManager> movement;
    // The part that glows: an object with a MeshRenderer; authored, required.
    engine::Ref<engine::Object> buttonLight;
    // Glow colours when released and when pressed (sRGB, scaled by the intensities above).
    glm::vec4 emissionColorOff{43.0f / 255.0f, 160.0f / 255.0f, 200.0f / 255.0f, 0.0f};
    glm::vec4 emissionColorOn{204.0f / 255.0f, 111.0f / 255.0f, 45.0f / 255.0f, 0.0f};
    // The effect played on press.
    SoundManager::SoundIndex buttonSound = SoundManager::SoundIndex::ArrowButton;
    // Whether presses count only while the button is seen inside `rect` (the level-select
    // arrows switch it off).
    bool cameraClipping = true;

    ~ButtonObjectBase() override = default;

    // A pointer down presses the button (when on screen and not pressed already).
    void OnPointerDown(const engine::PointerEvent& event) override;
    // The pointer up releases it, wherever the pointer is.
    void OnPointerUp(const engine::PointerEvent& event) override;
    void OnPointerEnter(const engine::PointerEvent& event) override;
    void OnPointerExit(const engine::PointerEvent& event) override;

    // The command the button sends.
    virtual ButtonInput InputValue() const { return inputValue; }
    virtual void SetInputValue(ButtonInput value) { inputValue = value; }

    bool Pressed() const { return pressed; }
    // Stores the state and, when it changed, runs DidChangePressed once.
    void SetPressed(bool value);

    // Lights the glow (pressed) or puts it out.
    void SetEmission(bool on);
    // Sets "_EmissionColor" of the glow material to `color` times 2^intensity, every channel.
    void SetEmissionColor(const glm::vec4& color, float intensity);
    // The light object's own material instance, or null when it has no renderer.
    engine::Material* GlowMaterial() const;
    // Draws the control in strong colours (the high-contrast setting): a bright yellow face, its
    // symbol black and its stand white; off, the authored look comes back. The parts are known by
    // their materials ("materials/control_symbol", "materials/pedestal"); presses still light
    // the face in emissionColorOn.
    void SetHighContrast(bool on);
    bool HighContrast() const { return highContrast_; }
    // Whether the button's position is seen inside `rect` of the main camera's view (always,
    // without a main camera).
    bool IsInsideRect() const;

    // Sets the glow up: the light's own material, the emission keyword, the released colour.
    // Reports a missing movement manager or light.
    void Start() override;
    // Lets go when the button has left `rect` of the view.
    void Update() override;
    // A held button withdraws its command.
    void OnDestroy() override;
    void DumpState(nlohmann::json& state) const override;

protected:
    // The feedback and the hand-over of the command on every change of the pressed state;
    // derived buttons add to it.
    virtual void DidChangePressed(bool bPressed);
    // Whether the button hands its commands to a movement manager, so that a missing `movement`
    // is a level fault worth reporting at start; buttons that drive something else (the
    // level-select arrows) answer false.
    virtual bool SendsMovementCommands() const { return true; }
    // The per-frame release test (what Update does); derived Updates call it.
    void ReleaseWhenOffScreen();
    // Logs an error naming this button, the field and what follows from it.
    void ReportField(const char* field, const std::string& problem) const;

private:
    bool pressed = false;
    engine::Ref<engine::MeshRenderer> glowRenderer;
    bool highContrast_ = false;
    // emissionColorOff as authored, while the high-contrast face stands in for it.
    glm::vec4 authoredEmissionOff_{0.0f};
};

}  // namespace game
