#include "game/flow/ResetPlane.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/flow/LevelManager.h"
#include "game/player/MyPlayerCharacter.h"

namespace game {

void ResetPlane::OnTriggerEnter(engine::Collider& other) {
    engine::Object& object = other.GetObject();
    if (object.CompareTag(LevelManager::kPlayer)) {
        auto* player = object.GetComponent<MyPlayerCharacter>();
        if (!player || !level)
            return;
        // Judged by the roster as it is now: a character the sky plane already took out still
        // restarts a level whose roster is down to one.
        if (level->players.size() <= 1) {
            level->LastCharacterFell(*player);
            return;
        }
        level->RemovePlayerFromList(*player);
        object.GetWorld().Destroy(object);
    } else if (object.CompareTag("Box")) {
        engine::Log::Info("Destroy " + object.Name());
        object.GetWorld().Destroy(object);
    }
}

}  // namespace game
