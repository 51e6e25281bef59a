#pragma once

namespace engine {
class ComponentRegistry;
}

namespace toolkit {

// Registers the toolkit's components (ActionList and the triggers), its data assets
// (GlobalVariableDefinitions) and its action and condition types, so scene and data files can
// name them. Does nothing when `registry` already holds them, so the app, the test fixture and
// toolkit::Install may all call it.
void RegisterToolkitComponents(engine::ComponentRegistry& registry);

}  // namespace toolkit
