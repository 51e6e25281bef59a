#pragma once

#include "toolkit/scripting/Action.h"
#include "toolkit/scripting/NumberProperty.h"

namespace toolkit {

// Waits before the list goes on. File fields: "seconds" (a number property; default 1).
class ActionWaitSeconds : public Action {
public:
    // Game-time seconds to wait, read when the action starts; 0 or less waits one frame.
    NumberProperty seconds = 1.0f;

    engine::Routine RunStepwise(ActionContext context) override;
};

}  // namespace toolkit
