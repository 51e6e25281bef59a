#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/EnumNames.h"
#include "engine/scene/Ref.h"
#include "game/controls/ButtonObjectBase.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

// The four-way arrow: a button with one arrow piece per direction, of which exactly one is lit,
// the one pointing from its linked character (`player`) towards the button. Seen from the
// character: beside the button it points sideways, so a press walks the characters towards the
// button; in the column above and below the button (within marginX of its x) it points up when
// the character stands lower than the button (a press jumps, or stands a crouching character
// up) and down otherwise (a press crouches). The lit arrow is worked out again every frame; a
// held button whose arrow flips hands the new command to the movement manager at once.
// Pressed and released as every control button (the base's press model, sound and
// LastPressedButton rule), but it shows its state through the pieces' materials, not the
// base's glow: the lit piece wears matOn, or matPressed while held, the others matOff. Without
// its character it keeps the arrow it last showed. Main thread only.
class ButtonArrow4 : public ButtonObjectBase {
public:
    // The arrow pieces, indexed by their direction.
    enum class ArrowDirection : int32_t { Down = 0, Left = 1, Up = 2, Right = 3 };

    // Half the width of the column above and below the button, world units.
    static constexpr float marginX = 0.5f;

    // One arrow piece per direction, in ArrowDirection order; authored. Missing pieces are
    // reported at start and left alone.
    std::vector<engine::Ref<engine::MeshRenderer>> arrowRenderers;
    // A piece that is not lit, the lit piece, the lit piece while held; authored.
    std::shared_ptr<engine::Material> matOff;
    std::shared_ptr<engine::Material> matOn;
    std::shared_ptr<engine::Material> matPressed;
    // The character the arrow points from; authored, required.
    engine::Ref<engine::Object> player;

    // The command of a direction; Stop for a value outside the four.
    static ButtonInput InputValueForDirection(ArrowDirection direction);
    // The direction from a character at (px, py) to a button at (bx, by), world units.
    static ArrowDirection DirectionFor(float bx, float by, float px, float py);

    ArrowDirection Direction() const { return direction; }
    // Lights the piece of `value` (the old one goes dark); the same value changes nothing.
    void SetDirection(ArrowDirection value);
    // Works the lit arrow out from where the character stands now and, when the button is held
    // and the arrow flipped, sends the new command (LastPressedButton is left as it is).
    void UpdateDirection();

    // Reports missing pieces, materials, character or manager, lights the starting arrow and
    // works out the first direction. The base's glow set-up does not run.
    void Start() override;
    // The base release test, then the lit arrow.
    void Update() override;
    void DumpState(nlohmann::json& state) const override;

protected:
    void DidChangePressed(bool bPressed) override;

private:
    // The piece of a direction, or null.
    engine::MeshRenderer* Piece(ArrowDirection value) const;
    void Paint(ArrowDirection value, const std::shared_ptr<engine::Material>& material) const;

    ArrowDirection direction = ArrowDirection::Down;
};

}  // namespace game

template <>
struct engine::EnumNames<game::ButtonArrow4::ArrowDirection> {
    static constexpr std::array<std::string_view, 4> names = {"Down", "Left", "Up", "Right"};
};
