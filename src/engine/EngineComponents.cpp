/*
 * Adds no component types: the function's body is empty, so the registry stays unchanged.
 */
#include "engine/EngineComponents.h"

#include "engine/assets/ComponentRegistry.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& /*registry*/) {}

}  // namespace engine
