/*
 * Gathers the live roster through Players, then gives each character its animation state, capsule
 * height and halt before turning to the next.
 */
#include "game/actions/ActionMultiCharacterCrouch.h"

#include <glm/glm.hpp>

#include "game/actions/CapsuleResize.h"
#include "game/player/MyPlayerCharacter.h"
#include "toolkit/animation/CharacterAnimator.h"
#include "toolkit/animation/CharacterState.h"

namespace game {

bool ActionMultiCharacterCrouch::RunInstant(const toolkit::ActionContext& context) {
    std::vector<MyPlayerCharacter*> players;
    // Players has already logged the error here, so the action just reports itself finished.
    if (!Players(context, players))
        return true;
    for (MyPlayerCharacter* player : players) {
        // A character without an animator still gets the capsule and the halt below.
        if (toolkit::CharacterAnimator* animator = player->Animator())
            animator->SetState(stateAsset, layer, avatarMask, weight, transitionTime,
                               speed.Value());
        ResizeCapsule(player->GetObject(), height);
        player->GetLocomotion().SetDirectionalDirection(glm::vec3(0.0f));
        player->GetLocomotion().Stop();
    }
    return true;
}

}  // namespace game
