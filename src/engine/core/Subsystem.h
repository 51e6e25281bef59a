#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {

// A part of the engine that plugs into the main loop (physics, input, rendering, audio). The
// engine calls the hooks in the order of DESIGN.md section 6; every hook is optional. Owned by
// the Engine; main thread only.
class Subsystem {
public:
    virtual ~Subsystem() = default;

    // After every object's FixedUpdate of one step; physics steps the world here. `seconds` is
    // the fixed step.
    virtual void FixedStep(float /*seconds*/) {}
    // After the fixed steps, before Update: pointer events are dispatched here.
    virtual void DispatchInput() {}
    // After LateUpdate: draw the frame.
    virtual void Render() {}
    // At the very end of the frame, after destruction and any scene change.
    virtual void EndFrame() {}
    // Just before the current scene's objects are destroyed for a scene change.
    virtual void SceneUnloading() {}
    // Adds what the subsystem holds to a state dump (StateDump.h), as top-level keys of `state`.
    virtual void DumpState(nlohmann::json& /*state*/) const {}
};

}  // namespace engine
