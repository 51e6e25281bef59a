#include "game/actions/ActionMultiCharacterJump.h"

#include "game/player/MyPlayerCharacter.h"

namespace game {

engine::Routine ActionMultiCharacterJump::RunStepwise(toolkit::ActionContext context) {
    std::vector<MyPlayerCharacter*> list;
    if (!Players(context, list)) {
        // A broken action is stepped over, not the end of the level's script.
        co_await engine::Yield{0};
        co_return;
    }
    // Handles, since a character may go while an earlier one jumps.
    std::vector<engine::Ref<MyPlayerCharacter>> players(list.begin(), list.end());
    for (const engine::Ref<MyPlayerCharacter>& player : players) {
        if (!player)
            continue;
        co_await player->DelayedJump(0.0f, player->GetLocomotion().jumpForce);
    }
}

}  // namespace game
