#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers every component and data asset type of the game so that scene files can name them.
void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace game
