#pragma once

#include "toolkit/scripting/BoolProperty.h"
#include "toolkit/scripting/Condition.h"
#include "toolkit/scripting/TargetObject.h"

namespace toolkit {

// Holds when the selected object's being active in the scene equals "active". File fields:
// "target" (a target selector) and "active" (a bool property; default true). A target that
// selects nothing counts as inactive.
class ConditionActive : public Condition {
public:
    TargetObject target;
    BoolProperty active = true;

    bool Check(engine::Object* invoker) override {
        engine::Object* object = target.Resolve(invoker);
        bool isActive = object && object->ActiveInHierarchy() && !object->IsDestroying();
        return isActive == active.Value();
    }
};

}  // namespace toolkit
