// The moving platforms' cost, side by side in one run: one physics step (every FixedUpdate, then
// PhysicsWorld::FixedStep) of a level with four platforms (two sideways, two lifts), each with
// its three relay volumes and a player character riding it, one of them also carrying a box:
//   Platforms/Logic: the platforms run their own schedule, sweeps, rider sweeps and relays;
//   Platforms/Floor: the same world, every collider and rider in place, with the platforms
//                    moved by hand along the very path the logic took and the riders parented
//                    once: what the step costs without the platform logic.
// The logic should add at most a quarter to the step.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/assets/Project.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/GameComponents.h"
#include "game/mechanisms/MovingPlatform.h"
#include "game/mechanisms/MovingPlatformTriggerHandler.h"
#include "game/mechanisms/TriggerObject.h"
#include "game/player/MyPlayerCharacter.h"
#include "game/player/PlayerFootTrigger.h"

namespace {

using Axis = game::MovingPlatform::MoveDirection;
constexpr int kPlatforms = 4;
constexpr int kPathSteps = 600;  // longer than a cycle of every platform

struct Scene {
    std::unique_ptr<engine::Engine> engine;
    std::vector<engine::Object*> platforms;
    std::vector<engine::Object*> riders;
};

engine::Object& Solid(engine::World& world, engine::Object* parent, const char* name,
                      const glm::vec3& center, const glm::vec3& size, int layer) {
    engine::Object& object = world.CreateObject(name, parent ? &parent->GetTransform() : nullptr);
    object.SetLayer(layer);
    object.GetTransform().SetPosition(center);
    object.AddComponent<engine::BoxCollider>().size = size;
    return object;
}

engine::Object& Volume(engine::World& world, engine::Object& parent, const char* name,
                       const glm::vec3& local, const glm::vec3& size, int layer, bool relay) {
    engine::Object& object = world.CreateObject(name, &parent.GetTransform());
    object.SetLayer(layer);
    object.GetTransform().SetLocalPosition(local);
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    if (relay)
        object.AddComponent<game::TriggerObject>();
    return object;
}

// The level; with `logic` the platforms, relays and foot sensors carry their components.
Scene Build(bool logic) {
    Scene scene;
    engine::Log::SetConsoleEnabled(false);
    scene.engine =
        std::make_unique<engine::Engine>(engine::EngineOptions{QT_BENCH_ASSETS_DIR, true});
    game::RegisterGameComponents(scene.engine->Registry());
    engine::World& world = scene.engine->GetWorld();
    const engine::Project& project = scene.engine->GetProject();
    const int geometryLayer = project.LayerIndex("Geometry").value_or(0);
    const int triggerLayer = project.LayerIndex("Trigger").value_or(0);
    const int playerLayer = project.LayerIndex("Player").value_or(0);
    const int boxLayer = project.LayerIndex("Box").value_or(0);
    engine::Object& geometry = world.CreateObject("Geometry");
    for (int i = 0; i < 120; ++i)
        Solid(world, &geometry, "Cube", {i - 60 + 0.5f, -0.5f, 0}, glm::vec3(1), geometryLayer);
    for (int i = 0; i < 40; ++i)
        Solid(world, &geometry, "Wall", {-50.0f + (i / 8) * 25.0f, i % 8 + 0.5f, 0}, glm::vec3(1),
              geometryLayer);
    for (int i = 0; i < kPlatforms; ++i) {
        const bool lift = i % 2 == 1;
        const glm::vec3 at{-36.0f + i * 22.0f, lift ? 0.25f : 3.0f, 0.0f};
        engine::Object& platform = Solid(world, &geometry, "Platform", at, {4.0f, 0.5f, 1.0f}, 0);
        platform.SetTag("Platform");
        engine::Object& player = Volume(world, platform, "PlayerTrigger", {0, 0.45f, 0},
                                        {3, 0.3f, 1}, triggerLayer, logic);
        engine::Object& in = Volume(world, platform, "BoxTriggerIn", {0, 0.45f, 0}, {3, 0.3f, 1},
                                    triggerLayer, logic);
        engine::Object& out = Volume(world, platform, "BoxTriggerOut", {0, 0.9f, 0},
                                     {4.2f, 1.2f, 1}, triggerLayer, logic);
        if (logic) {
            auto& moving = platform.AddComponent<game::MovingPlatform>();
            moving.moveDirection = lift ? Axis::y : Axis::x;
            moving.min = lift ? at.y : at.x;
            moving.max = moving.min + 4.0f;
            moving.velocity = 2.0f;
            moving.stopTime = 1.0f;
            moving.collidable = project.LayerMask({"Geometry", "Box"});
            auto& handler = platform.AddComponent<game::MovingPlatformTriggerHandler>();
            handler.playerTrigger = player.GetComponent<game::TriggerObject>();
            handler.boxTriggerIn = in.GetComponent<game::TriggerObject>();
            handler.boxTriggerOut = out.GetComponent<game::TriggerObject>();
        }
        scene.platforms.push_back(&platform);

        engine::Object& rider = world.CreateObject("Player");
        rider.SetTag("Player");
        rider.SetLayer(playerLayer);
        rider.GetTransform().SetPosition(at + glm::vec3(-1.0f, 0.27f, 0.0f));
        rider.AddComponent<engine::CharacterController>();
        game::MyPlayerCharacter& character = rider.AddComponent<game::MyPlayerCharacter>();
        engine::Object& foot =
            Volume(world, rider, "FootSensor", {0, 0, 0}, {0.4f, 0.12f, 0.4f}, triggerLayer, false);
        if (logic) {
            auto& sensor = foot.AddComponent<game::PlayerFootTrigger>();
            sensor.playerTransform = &rider;
            sensor.character = character.characterController;
        } else {
            rider.GetTransform().SetParent(&platform.GetTransform());
        }
        scene.riders.push_back(&rider);
        if (i == 1) {
            engine::Object& box = Solid(world, &geometry, "Box", at + glm::vec3(1.2f, 0.75f, 0),
                                        glm::vec3(1), boxLayer);
            box.SetTag("Box");
            auto& body = box.AddComponent<engine::RigidBody>();
            body.lockPosition.z = true;
            body.lockRotation = {true, true, true};
            if (!logic)
                box.GetTransform().SetParent(&platform.GetTransform());
        }
    }
    scene.engine->RunHeadlessFrames(3);  // starts, and riders settle on their platforms
    return scene;
}

// One physics step as the engine runs it: every FixedUpdate, then the physics step.
void Step(Scene& scene) {
    scene.engine->GetWorld().RunFixedUpdate();
    scene.engine->GetSubsystem<engine::PhysicsWorld>()->FixedStep(0.02f);
}

// The platforms' path as their logic takes it, for the world without it.
std::vector<std::vector<glm::vec3>> RecordPath() {
    Scene scene = Build(true);
    std::vector<std::vector<glm::vec3>> path(kPathSteps);
    for (int step = 0; step < kPathSteps; ++step) {
        Step(scene);
        for (engine::Object* platform : scene.platforms)
            path[static_cast<size_t>(step)].push_back(platform->GetTransform().Position());
    }
    return path;
}

void BM_Platforms_Logic(benchmark::State& state) {
    Scene scene = Build(true);
    for (auto _ : state)
        Step(scene);
    // How many riders the relays put on their platforms: all four, or the figure means little.
    int riding = 0;
    for (size_t i = 0; i < scene.riders.size(); ++i)
        riding += scene.riders[i]->GetTransform().IsChildOf(scene.platforms[i]->GetTransform());
    state.counters["riding"] = riding;
}
BENCHMARK(BM_Platforms_Logic)->Name("Platforms/Logic")->Unit(benchmark::kMicrosecond);

void BM_Platforms_Floor(benchmark::State& state) {
    static const std::vector<std::vector<glm::vec3>> path = RecordPath();
    Scene scene = Build(false);
    size_t step = 0;
    for (auto _ : state) {
        const std::vector<glm::vec3>& at = path[step++ % path.size()];
        for (size_t i = 0; i < scene.platforms.size(); ++i)
            scene.platforms[i]->GetTransform().SetPosition(at[i]);
        Step(scene);
    }
}
BENCHMARK(BM_Platforms_Floor)->Name("Platforms/Floor")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
