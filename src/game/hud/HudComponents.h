#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the level screen's components (LevelHud, LevelHint, TapPrompt).
void RegisterHudComponents(engine::ComponentRegistry& registry);

}  // namespace game
