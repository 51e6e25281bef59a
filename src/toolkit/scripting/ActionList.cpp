/*
 * Walks a list of actions in a coroutine, so that several runs can be under way at once, each with
 * its own index. Run starts one and keeps its handle for IsRunning and StopRuns; a RunRoutine
 * awaited directly is not in that record. With both Action defaults in place, RunInstant gives
 * false and the empty RunStepwise then ends the list.
 */
#include "toolkit/scripting/ActionList.h"

#include <algorithm>

namespace toolkit {

bool Action::RunInstant(const ActionContext& /*context*/) {
    return false;
}

engine::Routine Action::RunStepwise(ActionContext /*context*/) {
    co_return;
}

engine::RoutineHandle ActionList::Run(engine::Object* invoker) {
    std::erase_if(runs_, [](const engine::RoutineHandle& run) { return run.Finished(); });
    engine::RoutineHandle run = StartRoutine(RunRoutine(engine::Ref<engine::Object>(invoker)));
    if (run && !run.Finished())
        runs_.push_back(run);
    return run;
}

engine::Routine ActionList::RunRoutine(engine::Ref<engine::Object> invoker) {
    // Lets the loop notice that an action destroyed the list. After the co_await only locals are
    // used until the loop has tested this again, because `actions` may be gone.
    engine::Ref<ActionList> self(this);
    int index = 0;
    while (self && index >= 0 && index < static_cast<int>(actions.size())) {
        Action* action = actions[static_cast<size_t>(index)].get();
        if (!action) {
            ++index;
            continue;
        }
        ActionContext context{invoker, self, index};
        if (action->RunInstant(context)) {
            ++index;
            continue;
        }
        engine::RoutineValue last = co_await action->RunStepwise(context);
        if (last.kind == engine::RoutineValue::Kind::None)
            co_return;  // the action waited on nothing: the list ends here
        // Counted together with the step below: 1 at index 3 goes on at 5, and -1 runs 3 again.
        if (last.kind == engine::RoutineValue::Kind::Integer)
            index = std::max(0, index + static_cast<int>(last.number));
        ++index;
    }
}

bool ActionList::IsRunning() const {
    return std::any_of(runs_.begin(), runs_.end(),
                       [](const engine::RoutineHandle& run) { return !run.Finished(); });
}

void ActionList::StopRuns() {
    for (const engine::RoutineHandle& run : runs_)
        StopRoutine(run);
    runs_.clear();
}

}  // namespace toolkit
