#pragma once

namespace engine {

class Engine;

// Adds the engine's standard subsystems (physics, input, rendering, audio) to a new engine, in the
// order their hooks must run. Called by the Engine's constructor.
void AddDefaultSubsystems(Engine& engine);

}  // namespace engine
