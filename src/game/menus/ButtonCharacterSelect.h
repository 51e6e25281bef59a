#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/assets/EnumNames.h"
#include "engine/input/PointerHandler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Material;
class MeshRenderer;
class Object;
}  // namespace engine

namespace game {

class CharacterSelect;

// An arrow of the character select: held, it walks the carousel its way; released, the ring
// stops at the next centre crossing. Its glowing part (`arrowObject`) shows the pressed state.
// Unlike the level's controls it has no on-screen test and a finger sliding off it does not
// release it. Main thread only.
class ButtonCharacterSelect : public engine::Component, public engine::PointerHandler {
public:
    // Which way the carousel walks; stored as a 32-bit integer.
    enum class MoveState : int32_t { Stop = 0, Left = 1, Right = 2 };

    // Glow exponents: the emission colour is scaled by 2 to these powers.
    static constexpr float intensityOff = 0.0f;
    static constexpr float intensityOn = 1.2f;

    // What the arrow sends while held: Left or Right; authored.
    MoveState direction = MoveState::Left;
    // The carousel; authored.
    engine::Ref<CharacterSelect> characterSelect;
    // The part that glows, with a MeshRenderer; authored.
    engine::Ref<engine::Object> arrowObject;
    // Glow colours, released and pressed (sRGB).
    glm::vec4 emissionColorOff{0.17f, 0.63f, 0.78f, 0.0f};
    glm::vec4 emissionColorOn{0.8f, 0.44f, 0.18f, 0.0f};

    bool Pressed() const { return pressed; }
    // A change lights or dims the glow, plays the arrow sound when pressed, tells the carousel
    // and logs "<object> is pressed = True|False".
    void SetPressed(bool value);
    // Lights the glow (pressed) or puts it out.
    void SetEmission(bool on);
    // "_EmissionColor" of the glow material = `color` times 2^intensity, every channel.
    void SetEmissionColor(const glm::vec4& color, float intensity);

    // Takes the arrow object's own material and sets the released glow.
    void Start() override;
    // A held arrow lets go.
    void OnDestroy() override;
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    void OnPointerEnter(const engine::PointerEvent& event) override;
    void OnPointerExit(const engine::PointerEvent& event) override;

private:
    engine::Material* GlowMaterial() const;

    bool pressed = false;
    engine::Ref<engine::MeshRenderer> glowRenderer;
};

}  // namespace game

template <>
struct engine::EnumNames<game::ButtonCharacterSelect::MoveState> {
    static constexpr std::array<std::string_view, 3> names = {"Stop", "Left", "Right"};
};
