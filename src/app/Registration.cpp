#include "app/Registration.h"

#include "engine/core/Engine.h"

namespace app {

void InstallGameLayers(engine::Engine& /*engine*/) {}

}  // namespace app
