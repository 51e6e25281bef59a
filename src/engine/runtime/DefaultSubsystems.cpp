/*
 * Creates the standard subsystems in the order the engine will call their hooks; the engine
 * destroys them in reverse. The world, assets and project must already be set when this runs.
 */
#include "engine/runtime/DefaultSubsystems.h"

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"

namespace engine {

void AddDefaultSubsystems(Engine& engine) {
    engine.AddSubsystem(std::make_unique<Input>(engine.GetWorld()));
    engine.AddSubsystem(std::make_unique<Audio>(engine.Assets(), !engine.Options().headless));
    engine.AddSubsystem(std::make_unique<PhysicsWorld>(engine.GetProject()));
    engine.AddSubsystem(std::make_unique<Renderer>());
}

}  // namespace engine
