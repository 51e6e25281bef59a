#pragma once

#include "toolkit/scripting/Action.h"
#include "toolkit/scripting/ConditionList.h"

namespace toolkit {

// A gate inside a list: when every condition holds for the invoker the list goes on, otherwise
// the list ends here. File fields: "conditions" (a list of conditions).
class ActionCheckConditions : public Action {
public:
    ConditionList conditions;

    // True (go on) when the conditions hold; false lets the empty stepwise run end the list.
    bool RunInstant(const ActionContext& context) override {
        return conditions.Check(context.Invoker());
    }
};

}  // namespace toolkit
