/*
 * Turns foot contacts into parenting: entering a box or platform attaches the player to it, and
 * leaving one detaches the player and may pass on the platform's last movement.
 */
#include "game/player/PlayerFootTrigger.h"

#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/player/PlatformMotion.h"

namespace game {

void PlayerFootTrigger::Start() {
    // Checks both references in one pass, so each missing one gets its own error line.
    for (const auto& [set, field] :
         {std::pair{static_cast<bool>(playerTransform), "playerTransform"},
          std::pair{static_cast<bool>(character), "character"}}) {
        if (!set)
            engine::Log::Error(TypeName() + " on \"" + GetObject().Path() + "\": field " + field +
                               " is not set; the character rides nothing");
    }
}

bool PlayerFootTrigger::Rides(const engine::Object& object) {
    return object.CompareTag(kBox) || object.CompareTag(kPlatform);
}

void PlayerFootTrigger::OnTriggerEnter(engine::Collider& other) {
    engine::Object& object = other.GetObject();
    if (!Rides(object))
        return;
    engine::Log::Info("PlayerFootTrigger: OnTriggerEnter " + object.Name());
    if (engine::Object* player = playerTransform.Get())
        player->GetTransform().SetParent(&object.GetTransform(), true);
}

void PlayerFootTrigger::OnTriggerExit(engine::Collider& other) {
    engine::Object& object = other.GetObject();
    engine::Log::Info("PlayerFootTrigger: OnTriggerExit " + object.Name());
    if (!Rides(object))
        return;
    // Detaching comes before the controller's move below, so that move is made with no parent.
    if (engine::Object* player = playerTransform.Get())
        player->GetTransform().SetParent(nullptr, true);
    engine::CharacterController* controller = character.Get();
    // The drift is only for leaving a platform in the air; a character still grounded, or one
    // leaving a box, gets none.
    if (!controller || controller->IsGrounded() || !object.CompareTag(kPlatform))
        return;
    // Looked up by interface, so the sensor needs no knowledge of the component that moves the
    // platform.
    if (const PlatformMotion* platform = object.GetComponent<PlatformMotion>())
        controller->Move(platform->LastStepDisplacement());
}

}  // namespace game
