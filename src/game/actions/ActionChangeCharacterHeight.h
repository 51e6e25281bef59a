#pragma once

#include "toolkit/character/Character.h"
#include "toolkit/scripting/Action.h"
#include "toolkit/scripting/TargetObject.h"

namespace game {

// Gives one character's capsule a new height, its feet kept where they are (see
// ResizeCapsule). Completes at once. File fields: "character" (a target selector; the first
// Character on the selected object or up its parents) and "height" (world units). A selector
// that finds no character logs one error; the list goes on.
class ActionChangeCharacterHeight : public toolkit::Action {
public:
    toolkit::TargetComponent<toolkit::Character> character;
    float height = 2.0f;

    bool RunInstant(const toolkit::ActionContext& context) override;
};

}  // namespace game
