/*
 * On a box's entry, measures how far box and controller overlap along x and moves the controller
 * the other way; without a controller, Start logs the error and later entries push nothing.
 */
#include "game/player/PlayerCapsuleTrigger.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace game {

void PlayerCapsuleTrigger::Start() {
    if (!characterController)
        engine::Log::Error(TypeName() + " on \"" + GetObject().Path() +
                           "\": field characterController is not set; boxes push nobody out");
}

void PlayerCapsuleTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.GetObject().CompareTag("Box"))
        return;
    engine::Log::Info("OnTriggerEnter with Box");
    engine::CharacterController* controller = characterController.Get();
    if (!controller)
        return;
    const float apart = other.GetTransform().Position().x - GetTransform().Position().x;
    // Widths of 1 and 1 with positions 0.8 apart overlap by 0.2; a box on the right then moves the
    // character by 0.2 * -1.5 = -0.3.
    const float overlap =
        (other.WorldBounds().Size().x + controller->WorldBounds().Size().x) / 2.0f -
        std::abs(apart);
    if (overlap <= 0.0f)
        return;
    const float direction = std::abs(apart) <= 0.00001f ? 0.0f : std::copysign(1.0f, apart);
    if (direction != 0.0f)
        controller->Move({direction * overlap * -kPushFactor, 0.0f, 0.0f});
}

}  // namespace game
