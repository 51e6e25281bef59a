#pragma once

#include "toolkit/scripting/BoolProperty.h"
#include "toolkit/scripting/Condition.h"
#include "toolkit/scripting/TargetObject.h"

namespace game {

// Holds when an object's being drawn equals `isVisible`: the first MeshRenderer on the selected
// object or below it (inactive ones included) counts as drawn while any part of it lay inside
// the main camera's view in the last frame and it was enabled, so a hidden object counts as not
// drawn. An object that is not found, or has no renderer at all, gives false whatever
// `isVisible` says. File fields:
// "target" (a target selector) and "isVisible" (a bool property; default true).
class ConditionOnScreen : public toolkit::Condition {
public:
    toolkit::TargetObject target;
    toolkit::BoolProperty isVisible = true;

    bool Check(engine::Object* invoker) override;
};

}  // namespace game
