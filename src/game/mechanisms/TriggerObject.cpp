/*
 * Turns trigger events into calls of the installed callbacks: enter and exit both go through
 * Relay, which logs, filters by tag and only then calls the slot.
 */
#include "game/mechanisms/TriggerObject.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"

namespace game {

// One filled slot is enough, as an owner may care only for entering or only for leaving.
void TriggerObject::Start() {
    if (OnTriggerEnterDelegate || OnTriggerExitDelegate)
        return;
    engine::Log::Error(TypeName() + " on \"" + GetObject().Path() +
                       "\": OnTriggerEnterDelegate and OnTriggerExitDelegate are empty: no "
                       "mechanism of the level installed a callback, so this relay passes "
                       "nothing on");
}

void TriggerObject::OnTriggerEnter(engine::Collider& other) {
    Relay(other, ": OnTriggerEnter: ", OnTriggerEnterDelegate);
}

void TriggerObject::OnTriggerExit(engine::Collider& other) {
    Relay(other, ": OnTriggerExit: ", OnTriggerExitDelegate);
}

void TriggerObject::Relay(engine::Collider& other, std::string_view what,
                          const OnTriggerDelegate& call) {
    engine::Object& object = other.GetObject();
    engine::Log::Info(GetObject().Name() + std::string(what) + object.Name());
    if (!tagCondition.empty() && object.Tag() != tagCondition)
        return;
    // A relay with one empty slot passes Start unreported, and calling an empty std::function
    // would throw.
    if (!call)
        return;
    // A copy: the callback may install another one in this slot while it runs.
    OnTriggerDelegate running = call;
    running(object.GetTransform());
}

}  // namespace game
