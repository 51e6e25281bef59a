#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "toolkit/scripting/ActionList.h"
#include "toolkit/scripting/ConditionList.h"

namespace toolkit {

// The base of the components that set an action list off (TriggerOnStart, TriggerOnEnter,
// TriggerOnPointerDown). Fields in files: "actions" (a reference to an ActionList; left out, the
// ActionList on the trigger's own object) and "conditions" (a list that must hold when the
// trigger fires). Main thread only.
class Trigger : public engine::Component {
public:
    // The list to run; empty means the ActionList on this object. Not owned.
    engine::Ref<ActionList> actions;
    // Checked with the invoker each time the trigger fires; the list runs only when they hold.
    ConditionList conditions;

    // Runs the list for `invoker` when this trigger is active and the conditions hold. Returns
    // whether a run started. A trigger without a list logs one error line.
    bool Fire(engine::Object* invoker);
};

}  // namespace toolkit
