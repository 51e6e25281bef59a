/*
 * Turns a player-tagged object's entry into a call of LevelManager::Goal; Start replaces `level`
 * only when its lookup succeeds, and while `level` is empty an entry does nothing.
 */
#include "game/flow/Gate.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/flow/LevelManager.h"

namespace game {

void Gate::Start() {
    if (engine::Object* manager = GetObject().GetWorld().Find("LevelManager"))
        if (auto* found = manager->GetComponent<LevelManager>())
            level = found;
}

void Gate::OnTriggerEnter(engine::Collider& other) {
    if (other.GetObject().CompareTag(LevelManager::kPlayer) && level)
        level->Goal();
}

}  // namespace game
