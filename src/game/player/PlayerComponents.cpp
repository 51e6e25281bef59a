/*
 * Ties each component class to its registered name, and its authored members to field names, so
 * that the two can be matched by string.
 */
#include "game/player/PlayerComponents.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/physics/CharacterController.h"
#include "game/player/ChangeGravity.h"
#include "game/player/KeepUpRight.h"
#include "game/player/PlayerCapsuleTrigger.h"
#include "game/player/PlayerFootTrigger.h"

namespace game {

void RegisterPlayerSensorComponents(engine::ComponentRegistry& registry) {
    registry.AddComponent<PlayerFootTrigger>("PlayerFootTrigger", [](auto& type) {
        type.Field("playerTransform", &PlayerFootTrigger::playerTransform)
            .Field("character", &PlayerFootTrigger::character);
    });
    registry.AddComponent<PlayerCapsuleTrigger>("PlayerCapsuleTrigger", [](auto& type) {
        type.Field("characterController", &PlayerCapsuleTrigger::characterController);
    });
    // Has no fields to bind: its only state is the rotation it captures itself at start.
    registry.AddComponent<KeepUpRight>("KeepUpRight");
    registry.AddComponent<ChangeGravity>("ChangeGravity", [](auto& type) {
        // `rBody` is left unbound because it is looked up on the object at start, not authored.
        type.Field("localGravity", &ChangeGravity::localGravity);
    });
}

}  // namespace game
