#pragma once

namespace engine {

class ComponentRegistry;

// Registers the input components (ScreenButtonInput) so scene files can name them.
void RegisterInputComponents(ComponentRegistry& registry);

}  // namespace engine
