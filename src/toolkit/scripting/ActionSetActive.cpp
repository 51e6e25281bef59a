/*
 * Looks the target up anew at each run, since it can depend on the invoker, and completes at once
 * whether or not an object was found.
 */
#include "toolkit/scripting/ActionSetActive.h"

#include "engine/core/Log.h"

namespace toolkit {

bool ActionSetActive::RunInstant(const ActionContext& context) {
    engine::Object* object = target.Resolve(context.Invoker());
    if (!object) {
        engine::Log::Error("ActionSetActive: the target selects no object");
        return true;
    }
    object->SetActive(active.Value());
    return true;
}

}  // namespace toolkit
