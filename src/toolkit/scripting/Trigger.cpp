/*
 * Fire passes three gates in order: an inactive trigger stops silently, a missing list is logged
 * even when the conditions would fail, and the conditions are checked last, just before the run.
 */
#include "toolkit/scripting/Trigger.h"

#include "engine/core/Log.h"
#include "engine/scene/Object.h"

namespace toolkit {

bool Trigger::Fire(engine::Object* invoker) {
    if (!IsActiveAndEnabled())
        return false;
    ActionList* list = actions ? actions.Get() : GetObject().GetComponent<ActionList>();
    if (!list) {
        engine::Log::Error(TypeName() + " on " + GetObject().Path() +
                           ": no action list to run (set \"actions\" or add an ActionList)");
        return false;
    }
    if (!conditions.Check(invoker))
        return false;
    return static_cast<bool>(list->Run(invoker));
}

}  // namespace toolkit
