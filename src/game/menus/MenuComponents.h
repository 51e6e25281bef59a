#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the level select's and the character select's components with their fields.
void RegisterMenuComponents(engine::ComponentRegistry& registry);

}  // namespace game
