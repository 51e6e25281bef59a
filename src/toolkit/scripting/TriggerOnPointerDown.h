#pragma once

#include "engine/input/PointerHandler.h"
#include "toolkit/scripting/Trigger.h"

namespace toolkit {

// Runs its action list when a pointer goes down on this object (a collider on it or on a child
// picked by the pointer), with this object as the invoker. Fields as Trigger.
class TriggerOnPointerDown : public Trigger, public engine::PointerHandler {
public:
    void OnPointerDown(const engine::PointerEvent& /*event*/) override { Fire(&GetObject()); }
};

}  // namespace toolkit
