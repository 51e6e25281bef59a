#pragma once

namespace engine {
class Engine;
}

namespace app {

// Registers the component types of every layer above the engine (toolkit, game) and installs
// their subsystems, so that scene files can name them.
void InstallGameLayers(engine::Engine& engine);

}  // namespace app
