#pragma once

#include "game/actions/MultiCharacterAction.h"

namespace game {

// Stands every player character up at once, in roster order: the state on `layer` blends out
// over `transitionTime` seconds and the capsule takes `height` with its feet where they were.
// Walking is not touched. Completes at once. File fields: "level", "layer" (0, 1 or 2),
// "transitionTime", "height" (world units).
class ActionMultiCharacterStandUp : public MultiCharacterAction {
public:
    int layer = 0;
    float transitionTime = 0.25f;
    float height = 2.0f;

    bool RunInstant(const toolkit::ActionContext& context) override;
};

}  // namespace game
