#pragma once

namespace engine {

class ComponentRegistry;

// Registers every component and data asset type of the engine (physics, rendering, input,
// audio) so scene files can name them. Called by the Engine's constructor.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
