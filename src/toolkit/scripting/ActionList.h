#pragma once

#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "toolkit/scripting/Action.h"

namespace toolkit {

// An ordered list of actions that level triggers set off (DESIGN.md section 10), written in scene
// files as {"type": "ActionList", "actions": [{"type": "ActionWaitSeconds", "seconds": 1}, ...]}.
// Each run takes the actions in order under the runner's rules (see Action); runs belong to this
// component and stop when its object is destroyed or deactivated. Several runs may go on at once.
// Owns its actions. Main thread only.
class ActionList : public engine::Component {
public:
    // The actions in run order; empty entries are stepped over.
    std::vector<std::unique_ptr<Action>> actions;

    // Starts a run for `invoker` (may be null): the instant actions up to the first that waits
    // run before this returns. Returns the run's handle; empty when this object is inactive.
    engine::RoutineHandle Run(engine::Object* invoker = nullptr);
    // The runner itself, for a routine that awaits a whole list (co_await list.RunRoutine(...)).
    // It ends early, quietly, if the list is destroyed meanwhile.
    engine::Routine RunRoutine(engine::Ref<engine::Object> invoker);

    // Whether some run started by Run has not ended.
    bool IsRunning() const;
    // Stops every run started by Run.
    void StopRuns();

private:
    std::vector<engine::RoutineHandle> runs_;
};

}  // namespace toolkit
