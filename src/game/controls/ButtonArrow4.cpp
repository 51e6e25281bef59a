/*
 * Runs a button of four arrow pieces whose lit piece and command depend on where a character
 * stands relative to it. Start and Update pass both positions through UpdateDirection, which
 * repaints the pieces on a change and, while the button is held, sends the new command as well.
 * DidChangePressed sends the current command on press and Stop on release. Both paths share the
 * direction field, so the lit arrow and the command sent agree.
 */
#include "game/controls/ButtonArrow4.h"

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "game/commands/MovementManager.h"

namespace game {
namespace {

// Indexed by ArrowDirection, as arrowRenderers is, so the orders must agree.
constexpr const char* kPieceNames[] = {"Down", "Left", "Up", "Right"};

}  // namespace

ButtonInput ButtonArrow4::InputValueForDirection(ArrowDirection value) {
    switch (value) {
        case ArrowDirection::Down:
            return ButtonInput::Crouch;
        case ArrowDirection::Left:
            return ButtonInput::WalkLeft;
        case ArrowDirection::Up:
            return ButtonInput::WalkUp;
        case ArrowDirection::Right:
            return ButtonInput::WalkRight;
    }
    return ButtonInput::Stop;
}

// The arrow points from the character towards the button. With the button at x = 2 and marginX at
// 0.5, feet at x = 1 give Right and at x = 3 give Left; from 1.5 to 2.5, edges included, height
// decides, and equal heights give Down.
ButtonArrow4::ArrowDirection ButtonArrow4::DirectionFor(float bx, float by, float px, float py) {
    if (bx - marginX <= px && px <= bx + marginX)
        return py < by ? ArrowDirection::Up : ArrowDirection::Down;
    return px < bx - marginX ? ArrowDirection::Right : ArrowDirection::Left;
}

engine::MeshRenderer* ButtonArrow4::Piece(ArrowDirection value) const {
    const auto index = static_cast<size_t>(value);
    return index < arrowRenderers.size() ? arrowRenderers[index].Get() : nullptr;
}

void ButtonArrow4::Paint(ArrowDirection value,
                         const std::shared_ptr<engine::Material>& material) const {
    engine::MeshRenderer* piece = Piece(value);
    if (piece && material)
        piece->SetSharedMaterial(material);
}

void ButtonArrow4::SetDirection(ArrowDirection value) {
    if (value == direction)
        return;
    // The old piece is dimmed before the field is overwritten, as the field is the only record of
    // which one was lit.
    Paint(direction, matOff);
    direction = value;
    Paint(direction, Pressed() ? matPressed : matOn);
}

void ButtonArrow4::UpdateDirection() {
    const engine::Object* character = player.Get();
    if (!character)
        return;
    const ArrowDirection before = direction;
    const glm::vec3 button = GetTransform().Position();
    const glm::vec3 feet = character->GetTransform().Position();
    SetDirection(DirectionFor(button.x, button.y, feet.x, feet.y));
    // A held button changes its command as the character passes: walking right into the margin
    // from below the button turns WalkRight into WalkUp.
    if (Pressed() && direction != before)
        if (MovementManager* manager = movement.Get())
            manager->SetInputValue(InputValueForDirection(direction));
}

void ButtonArrow4::DidChangePressed(bool bPressed) {
    MovementManager* manager = movement.Get();
    ButtonInput command = ButtonInput::Stop;
    if (bPressed) {
        Paint(direction, matPressed);
        if (SoundManager* sound = SoundManager::instance())
            sound->playSE(buttonSound);
        // Without a manager the button still lights up and sounds.
        if (!manager)
            return;
        manager->LastPressedButton.Reset(&GetObject());
        command = InputValueForDirection(direction);
    } else {
        Paint(direction, matOn);
        // A control pressed later keeps its command.
        if (!manager || manager->LastPressedButton.Get() != &GetObject())
            return;
    }
    manager->SetInputValue(command);
}

void ButtonArrow4::Start() {
    if (!movement)
        ReportField("movement", "is not set; the button sends no command");
    if (!player)
        ReportField("player", "is not set; the arrow stays pointing down");
    const std::pair<const char*, const std::shared_ptr<engine::Material>*> materials[] = {
        {"matOff", &matOff}, {"matOn", &matOn}, {"matPressed", &matPressed}};
    for (const auto& [name, material] : materials)
        if (!*material)
            ReportField(name, "is not set; the pieces keep the look they were authored with");
    // Paints all four once, because SetDirection later touches only the two pieces that change.
    for (int index = 0; index < 4; ++index) {
        const auto value = static_cast<ArrowDirection>(index);
        if (!Piece(value))
            ReportField("arrowRenderers",
                        std::string("has no renderer for the ") + kPieceNames[index] + " arrow");
        Paint(value, value == direction ? matOn : matOff);
    }
    UpdateDirection();
}

void ButtonArrow4::Update() {
    // Comes first so that UpdateDirection works with the pressed state this leaves.
    ReleaseWhenOffScreen();
    UpdateDirection();
}

void ButtonArrow4::DumpState(nlohmann::json& state) const {
    ButtonObjectBase::DumpState(state);
    state["direction"] = kPieceNames[static_cast<int>(direction)];
}

}  // namespace game
