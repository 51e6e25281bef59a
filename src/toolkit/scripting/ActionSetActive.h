#pragma once

#include "toolkit/scripting/Action.h"
#include "toolkit/scripting/BoolProperty.h"
#include "toolkit/scripting/TargetObject.h"

namespace toolkit {

// Shows or hides an object (its active flag). File fields: "target" (a target selector) and
// "active" (a bool property; default true). A target that selects nothing logs one error line;
// the list goes on either way.
class ActionSetActive : public Action {
public:
    TargetObject target;
    BoolProperty active = true;

    bool RunInstant(const ActionContext& context) override;
};

}  // namespace toolkit
