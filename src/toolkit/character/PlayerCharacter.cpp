/*
 * Turns the steering axis into walking orders, then runs the base movement, so a new order already
 * counts in the same frame's move.
 */
#include "toolkit/character/PlayerCharacter.h"

#include "engine/assets/TypeBuilder.h"

namespace toolkit {

void PlayerCharacter::Update() {
    if (inputMode != InputMode::None) {
        glm::vec2 axis = glm::clamp(inputAxis_, glm::vec2(-1.0f), glm::vec2(1.0f));
        glm::vec3 direction(axis.x, 0.0f, inputMode == InputMode::Directional ? axis.y : 0.0f);
        // Compared with the last input, not the locomotion's direction, so an unchanged axis does
        // not overwrite an order from the game.
        if (direction != lastInputDirection_) {
            lastInputDirection_ = direction;
            GetLocomotion().SetDirectionalDirection(direction);
        }
    }
    MoveCharacter();
}

void PlayerCharacter::Register(engine::ComponentRegistry& registry) {
    registry.AddComponent<PlayerCharacter>("PlayerCharacter", [](auto& type) {
        engine::InheritFrom<Character>(type).Field("inputMode", &PlayerCharacter::inputMode);
    });
}

}  // namespace toolkit
