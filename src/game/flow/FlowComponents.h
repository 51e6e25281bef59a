#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the game-flow components: StartScene, LevelManager (before every other level
// component's start), Gate, ResetPlane, PlaneSky and ButtonCallback with its two screen-button
// handlers. ScenesData is registered with the other data assets. Main thread, at start-up.
void RegisterFlowComponents(engine::ComponentRegistry& registry);

}  // namespace game
