/*
 * Reads the marker once and gives the same point, facing and arrival distance to each player's
 * locomotion, which does the walking after the action has ended.
 */
#include "game/actions/ActionMultiCharacterMoveTo.h"

#include "game/player/MyPlayerCharacter.h"
#include "toolkit/character/NavigationMarker.h"

namespace game {

bool ActionMultiCharacterMoveTo::RunInstant(const toolkit::ActionContext& context) {
    // Checked before the roster, so with both fields unset the marker is the one reported.
    const toolkit::NavigationMarker* target = marker.Get();
    if (!target) {
        ReportActionField(*this, context, "marker", "names no marker; the action is skipped");
        return true;
    }
    std::vector<MyPlayerCharacter*> players;
    if (!Players(context, players))
        return true;
    const glm::vec3 point = target->GetTransform().Position();
    const glm::vec3 facing = target->GetTransform().Forward();
    // The larger threshold wins: a marker's 0.5 against this action's 0.2 gives 0.5.
    const float arrival = ArrivalDistance(target->stopThreshold);
    for (MyPlayerCharacter* player : players)
        player->GetLocomotion().SetTarget(point, facing, arrival);
    return true;
}

}  // namespace game
