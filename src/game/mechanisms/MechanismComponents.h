#pragma once

namespace engine {
class ComponentRegistry;
}  // namespace engine

namespace game {

// Registers the no-entry regions, the contact filters, the rigid-body remover, the trigger
// relay and the moving platforms with their file fields. Called once by RegisterGameComponents.
void RegisterMechanismComponents(engine::ComponentRegistry& registry);

}  // namespace game
