#pragma once

#include <memory>

#include "engine/assets/FieldCodecFwd.h"
#include "engine/core/Routine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace toolkit {

class ActionList;

// Where an action runs: the object that set its list off, the list, and the action's place in it.
// Copied into stepwise runs, so it holds handles only.
struct ActionContext {
    // The object that set the list off (the one entering a volume, the one tapped, the list's own
    // object on start); may be empty.
    engine::Ref<engine::Object> invoker;
    // The list being run; empty when an action runs outside a list.
    engine::Ref<ActionList> list;
    // This action's 0-based place in the list.
    int index = 0;

    engine::Object* Invoker() const { return invoker.Get(); }
};

// One step of an action list (DESIGN.md section 10). The runner first calls RunInstant: true means
// the action is complete and the next one follows at once. On false the runner calls RunStepwise
// and drives the routine to its end; then the routine's last value decides what follows: none
// (the routine never waited) ends the whole list here, an integer n (co_await engine::Yield{n})
// moves n places further before the usual step to the next action, anything else (a frame, a
// delay, an awaited routine, whatever that routine itself ended on) goes on with the next action.
// Actions are owned by their list and are registered with ScriptTypes so scene
// files can name them. Main thread only.
class Action {
public:
    virtual ~Action() = default;

    // Does the action at once; true when it is complete. The default is false: the work is done
    // by the stepwise run.
    virtual bool RunInstant(const ActionContext& context);
    // Does the action over time. The default yields nothing, which ends the list.
    virtual engine::Routine RunStepwise(ActionContext context);
};

}  // namespace toolkit

// Actions in files: {"type": "ActionWaitSeconds", "seconds": 1}; null is an empty entry, which
// the runner steps over.
template <>
struct engine::FieldCodec<std::unique_ptr<toolkit::Action>> {
    static bool Read(const nlohmann::json& value, std::unique_ptr<toolkit::Action>& out,
                     FieldReader& reader);
    static nlohmann::json Write(const std::unique_ptr<toolkit::Action>& value);
};
