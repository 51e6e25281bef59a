#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the control buttons (ButtonObjectBase, ButtonObjectArrow, ButtonObjectDash,
// ButtonObjectSymbol, ButtonObjectSwitch) and the symbol marker (ButtonSymbolTarget) with their
// authored fields. Derived buttons carry every field of ButtonObjectBase.
void RegisterButtonObjectComponents(engine::ComponentRegistry& registry);

}  // namespace game
