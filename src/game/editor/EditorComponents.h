#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the level editor's components (the editor scene's view, canvas and screen).
void RegisterEditorComponents(engine::ComponentRegistry& registry);

}  // namespace game
