#pragma once

#include "game/actions/MultiCharacterAction.h"

namespace game {

// Stops every player character where it stands, in roster order. Completes at once. File
// field: "level".
class ActionMultiCharacterStop : public MultiCharacterAction {
public:
    bool RunInstant(const toolkit::ActionContext& context) override;
};

}  // namespace game
