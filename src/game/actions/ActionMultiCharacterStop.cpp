/*
 * Halts the locomotion of the live roster with the same two calls that end a crouch, leaving
 * animation and capsule alone.
 */
#include "game/actions/ActionMultiCharacterStop.h"

#include <glm/glm.hpp>

#include "game/player/MyPlayerCharacter.h"

namespace game {

bool ActionMultiCharacterStop::RunInstant(const toolkit::ActionContext& context) {
    std::vector<MyPlayerCharacter*> players;
    // The missing manager is already logged by Players.
    if (!Players(context, players))
        return true;
    for (MyPlayerCharacter* player : players) {
        player->GetLocomotion().SetDirectionalDirection(glm::vec3(0.0f));
        player->GetLocomotion().Stop();
    }
    return true;
}

}  // namespace game
