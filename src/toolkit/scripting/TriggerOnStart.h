#pragma once

#include "toolkit/scripting/Trigger.h"

namespace toolkit {

// Runs its action list once when its object starts, with that object as the invoker. Registered
// with a late execution order (kExecutionOrder) so that the scene's other components have
// started, and built what the scripts read, before any script runs.
class TriggerOnStart : public Trigger {
public:
    static constexpr int kExecutionOrder = 1000;

    void Start() override { Fire(&GetObject()); }
};

}  // namespace toolkit
