#include "engine/core/DefaultSubsystems.h"

#include "engine/core/Engine.h"

namespace engine {

void AddDefaultSubsystems(Engine& /*engine*/) {}

}  // namespace engine
