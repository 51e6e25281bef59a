/*
 * Fills a new engine with its standard subsystems. The engine runs each hook in this order, so
 * Input's comes first, and destroys them in reverse.
 */
#include "engine/core/DefaultSubsystems.h"

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"

namespace engine {

void AddDefaultSubsystems(Engine& engine) {
    engine.AddSubsystem(std::make_unique<Input>(engine));
    engine.AddSubsystem(std::make_unique<Audio>(engine));
    engine.AddSubsystem(std::make_unique<PhysicsWorld>(engine));
    engine.AddSubsystem(std::make_unique<Renderer>());
}

}  // namespace engine
