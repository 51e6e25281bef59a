/*
 * Resets one animation layer and resizes the capsule for each live character of the roster.
 */
#include "game/actions/ActionMultiCharacterStandUp.h"

#include "game/actions/CapsuleResize.h"
#include "game/player/MyPlayerCharacter.h"
#include "toolkit/animation/CharacterAnimator.h"

namespace game {

bool ActionMultiCharacterStandUp::RunInstant(const toolkit::ActionContext& context) {
    std::vector<MyPlayerCharacter*> players;
    if (!Players(context, players))
        return true;
    for (MyPlayerCharacter* player : players) {
        // Only the state on this layer is reset, so it has to be the layer the crouch was put on.
        if (toolkit::CharacterAnimator* animator = player->Animator())
            animator->ResetState(layer, transitionTime);
        ResizeCapsule(player->GetObject(), height);
    }
    return true;
}

}  // namespace game
