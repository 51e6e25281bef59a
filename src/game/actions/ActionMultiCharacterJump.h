#pragma once

#include "game/actions/MultiCharacterAction.h"

namespace game {

// Jumps every player character, one after another in roster order: each jump, with the
// character's own jump force, is started in a later frame than the one before it, so no two
// characters take off in the same step. A character that stands on nothing does not jump. The
// list goes on once the last has jumped; with no characters at all it ends here, and without a
// level manager it goes on after one error. File field: "level".
class ActionMultiCharacterJump : public MultiCharacterAction {
public:
    engine::Routine RunStepwise(toolkit::ActionContext context) override;
};

}  // namespace game
