#pragma once

namespace engine {
class ComponentRegistry;
}  // namespace engine

namespace game {

// Registers the player character's sensors and the motion helpers (PlayerFootTrigger,
// PlayerCapsuleTrigger, KeepUpRight, ChangeGravity) with their file fields. Called once by
// RegisterGameComponents.
void RegisterPlayerSensorComponents(engine::ComponentRegistry& registry);

}  // namespace game
