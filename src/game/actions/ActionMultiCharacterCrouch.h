#pragma once

#include <memory>

#include "game/actions/MultiCharacterAction.h"
#include "toolkit/animation/BodyMask.h"
#include "toolkit/scripting/NumberProperty.h"

namespace toolkit {
class CharacterState;
}

namespace game {

// Crouches every player character at once, in roster order: each blends into `stateAsset` on
// `layer`, takes a capsule of `height` with its feet where they were, and stops walking.
// Completes at once. File fields: "level", "layer" (0, 1 or 2), "avatarMask", "stateAsset",
// "weight", "transitionTime" (seconds), "speed" (a number property, read for each character),
// "height" (world units).
class ActionMultiCharacterCrouch : public MultiCharacterAction {
public:
    int layer = 0;
    toolkit::BodyMask avatarMask;
    // The crouching pose; without one the characters only take the capsule and stop.
    std::shared_ptr<toolkit::CharacterState> stateAsset;
    float weight = 1.0f;
    float transitionTime = 0.25f;
    toolkit::NumberProperty speed = 1.0f;
    float height = 2.0f;

    bool RunInstant(const toolkit::ActionContext& context) override;
};

}  // namespace game
