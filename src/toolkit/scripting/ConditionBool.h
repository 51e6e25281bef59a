#pragma once

#include "toolkit/scripting/BoolProperty.h"
#include "toolkit/scripting/Condition.h"

namespace toolkit {

// Holds while a flag is true; most useful with a global variable. File fields: "value" (a bool
// property; default true).
class ConditionBool : public Condition {
public:
    BoolProperty value = true;

    bool Check(engine::Object* /*invoker*/) override { return value.Value(); }
};

}  // namespace toolkit
