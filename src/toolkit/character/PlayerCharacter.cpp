#include "toolkit/character/PlayerCharacter.h"

#include "engine/assets/TypeBuilder.h"

namespace toolkit {

void PlayerCharacter::Update() {
    if (inputMode != InputMode::None) {
        glm::vec2 axis = glm::clamp(inputAxis_, glm::vec2(-1.0f), glm::vec2(1.0f));
        glm::vec3 direction(axis.x, 0.0f, inputMode == InputMode::Directional ? axis.y : 0.0f);
        if (direction != lastInputDirection_) {
            lastInputDirection_ = direction;
            GetLocomotion().SetDirectionalDirection(direction);
        }
    }
    MoveCharacter();
}

void PlayerCharacter::Register(engine::ComponentRegistry& registry) {
    const engine::ComponentTypeRecord* base = registry.Find<Character>();
    auto builder = registry.AddComponent<PlayerCharacter>("PlayerCharacter");
    if (base)
        builder.Inherits(*base);
    builder.Field("inputMode", &PlayerCharacter::inputMode);
}

}  // namespace toolkit
