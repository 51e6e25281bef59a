// The physics layer against bare Bullet, side by side in one run:
//   Controller/*: 1,000 walking moves over a seamed floor with two steps and a wall, our
//                 CharacterController against Bullet's btKinematicCharacterController; time per
//                 move, and where each ends (end_x, end_y) next to where a player expects it.
//   Step/*:       one physics step of a level-sized world (200 static boxes, 10 dynamic boxes,
//                 3 controllers, 4 moving platforms, 6 triggers): PhysicsWorld::FixedStep
//                 against stepSimulation of the same world built directly in Bullet.

#include <cmath>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace {

// ---- the controller course ----------------------------------------------------------------

constexpr int kMoves = 1000;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kWalkSpeed = 4.0f;
constexpr float kRadius = 0.35f;
constexpr float kHeight = 1.8f;
constexpr float kStepOffset = 0.3f;
constexpr float kSkin = 0.02f;

struct Block {
    glm::vec3 center;
    glm::vec3 size;
};

// A floor of 1-unit cubes from x = -2 to 40 (a seam every unit), a first step 0.25 high from
// x = 12, a second from x = 22, a wall from x = 35. Walking right, a player ends against the wall
// on top of the second step.
std::vector<Block> Course() {
    std::vector<Block> boxes;
    for (int i = -2; i < 40; ++i)
        boxes.push_back({{i + 0.5f, -0.5f, 0.0f}, glm::vec3(1.0f)});
    boxes.push_back({{26.0f, 0.125f, 0.0f}, {28.0f, 0.25f, 2.0f}});
    boxes.push_back({{31.0f, 0.375f, 0.0f}, {18.0f, 0.25f, 2.0f}});
    boxes.push_back({{35.5f, 2.5f, 0.0f}, {1.0f, 4.0f, 2.0f}});
    return boxes;
}
const glm::vec3 kCourseStart{0.0f, kSkin, 0.0f};
const glm::vec3 kCourseEnd{35.0f - kRadius - kSkin, 0.5f + kSkin, 0.0f};

void ReportEnd(benchmark::State& state, const glm::vec3& feet) {
    state.counters["end_x"] = feet.x;
    state.counters["end_y"] = feet.y;
    state.counters["expect_x"] = kCourseEnd.x;
    state.counters["expect_y"] = kCourseEnd.y;
    state.counters["move"] = benchmark::Counter(
        kMoves, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::unique_ptr<engine::Engine> MakeEngine() {
    engine::Log::SetConsoleEnabled(false);
    return std::make_unique<engine::Engine>(engine::EngineOptions{QT_BENCH_ASSETS_DIR, true});
}

engine::Object& StaticBox(engine::World& world, const Block& block) {
    engine::Object& object = world.CreateObject("Box");
    object.GetTransform().SetPosition(block.center);
    object.AddComponent<engine::BoxCollider>().size = block.size;
    return object;
}

void BM_Controller_Ours(benchmark::State& state) {
    auto running = MakeEngine();
    engine::World& world = running->GetWorld();
    for (const Block& block : Course())
        StaticBox(world, block);
    engine::Object& hero = world.CreateObject("Hero");
    auto& controller = hero.AddComponent<engine::CharacterController>();
    controller.radius = kRadius;
    controller.height = kHeight;
    controller.center = {0.0f, kHeight * 0.5f, 0.0f};
    controller.stepOffset = kStepOffset;
    controller.skinWidth = kSkin;
    glm::vec3 end{0.0f};
    for (auto _ : state) {
        state.PauseTiming();
        hero.GetTransform().SetPosition(kCourseStart);
        controller.Move({0, -0.1f, 0});
        float fall = 0.0f;
        state.ResumeTiming();
        for (int move = 0; move < kMoves; ++move) {
            // Gravity as a character's locomotion applies it: speed grows in the air only.
            fall = controller.IsGrounded() ? 1.0f : fall + 9.81f * kFrame;
            controller.Move({kWalkSpeed * kFrame, -fall * kFrame, 0});
        }
        end = hero.GetTransform().Position();
    }
    ReportEnd(state, end);
}
BENCHMARK(BM_Controller_Ours)->Name("Controller/Ours")->Unit(benchmark::kMicrosecond);

void BM_Controller_Bullet(benchmark::State& state) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    btGhostPairCallback ghostPairs;
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (const Block& block : Course()) {
        shapes.push_back(std::make_unique<btBoxShape>(
            btVector3(block.size.x, block.size.y, block.size.z) * 0.5f));
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shapes.back().get());
        object->setWorldTransform(
            btTransform(btQuaternion::getIdentity(),
                        btVector3(block.center.x, block.center.y, block.center.z)));
        world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        objects.push_back(std::move(object));
    }
    btCapsuleShape capsule(kRadius, kHeight - 2 * kRadius);
    btPairCachingGhostObject ghost;
    ghost.setCollisionShape(&capsule);
    ghost.setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
    world.addCollisionObject(&ghost, btBroadphaseProxy::CharacterFilter,
                             btBroadphaseProxy::StaticFilter | btBroadphaseProxy::DefaultFilter);
    btKinematicCharacterController character(&ghost, &capsule, kStepOffset);
    character.setGravity(btVector3(0, -9.81f, 0));
    glm::vec3 end{0.0f};
    for (auto _ : state) {
        state.PauseTiming();
        character.reset(&world);
        character.warp(btVector3(kCourseStart.x, kCourseStart.y + kHeight * 0.5f, 0));
        world.updateSingleAabb(&ghost);
        broadphase.calculateOverlappingPairs(&dispatcher);
        state.ResumeTiming();
        for (int move = 0; move < kMoves; ++move) {
            character.setWalkDirection(btVector3(kWalkSpeed * kFrame, 0, 0));
            character.updateAction(&world, kFrame);
            // The broad-phase update that its ghost object relies on (the world step's share).
            world.updateSingleAabb(&ghost);
            broadphase.calculateOverlappingPairs(&dispatcher);
        }
        btVector3 origin = ghost.getWorldTransform().getOrigin();
        end = {origin.x(), origin.y() - kHeight * 0.5f, origin.z()};
    }
    ReportEnd(state, end);
    world.removeCollisionObject(&ghost);
    for (auto& object : objects)
        world.removeCollisionObject(object.get());
}
BENCHMARK(BM_Controller_Bullet)->Name("Controller/Bullet")->Unit(benchmark::kMicrosecond);

// ---- the level-sized world ------------------------------------------------------------------

constexpr int kStaticBoxes = 200;
constexpr int kDynamicBoxes = 10;
constexpr int kControllers = 3;
constexpr int kPlatforms = 4;
constexpr int kTriggers = 6;

// Static boxes: a floor of 120 cubes and 80 cubes in walls and ledges; dynamic boxes resting on
// the floor and on the platforms; platforms moving sideways (2) and up and down (2); triggers
// around some boxes, a controller and a platform, and two off on their own.
struct Level {
    std::vector<Block> statics;
    std::vector<glm::vec3> dynamics;
    std::vector<glm::vec3> controllers;
    std::vector<glm::vec3> platforms;
    std::vector<Block> triggers;
};

Level MakeLevel() {
    Level level;
    for (int i = 0; i < 120; ++i)
        level.statics.push_back({{i - 60 + 0.5f, -0.5f, 0.0f}, glm::vec3(1.0f)});
    for (int i = 0; i < 80; ++i) {
        int column = i / 8, row = i % 8;
        level.statics.push_back(
            {{-50.0f + column * 10.0f + 0.5f, row + 0.5f, 0.0f}, glm::vec3(1.0f)});
    }
    for (int i = 0; i < kDynamicBoxes; ++i)
        level.dynamics.push_back({-47.0f + i * 10.0f, 0.5f, 0.0f});
    for (int i = 0; i < kControllers; ++i)
        level.controllers.push_back({-43.0f + i * 30.0f, kSkin, 0.0f});
    for (int i = 0; i < kPlatforms; ++i)
        level.platforms.push_back({-35.0f + i * 20.0f, 3.0f, 0.0f});
    // Two of the dynamic boxes ride platforms.
    level.dynamics[1] = level.platforms[0] + glm::vec3(0, 0.75f, 0);
    level.dynamics[5] = level.platforms[2] + glm::vec3(0, 0.75f, 0);
    for (int i = 0; i < 4; ++i)
        level.triggers.push_back(
            {level.dynamics[static_cast<size_t>(i) * 2] + glm::vec3(0, 0.5f, 0),
             {3.0f, 2.0f, 2.0f}});
    level.triggers.push_back({{100.0f, 5.0f, 0.0f}, {2.0f, 2.0f, 2.0f}});
    level.triggers.push_back({{0.0f, -6.0f, 0.0f}, {200.0f, 1.0f, 10.0f}});
    return level;
}

// Where platform `index` stands at step `step`: sideways for even, up and down for odd ones.
glm::vec3 PlatformAt(const Level& level, int index, int step) {
    float wave = std::sin(step * 0.02f * 1.5f) * 2.0f;
    glm::vec3 base = level.platforms[static_cast<size_t>(index)];
    return index % 2 == 0 ? base + glm::vec3(wave, 0, 0) : base + glm::vec3(0, wave + 2.0f, 0);
}

void BM_Step_Ours(benchmark::State& state) {
    auto running = MakeEngine();
    engine::World& world = running->GetWorld();
    const Level level = MakeLevel();
    for (const Block& block : level.statics)
        StaticBox(world, block);
    for (const glm::vec3& at : level.dynamics) {
        engine::Object& box = StaticBox(world, {at, glm::vec3(1.0f)});
        auto& body = box.AddComponent<engine::RigidBody>();
        body.lockPosition.z = true;
        body.lockRotation = {true, true, false};
    }
    for (const glm::vec3& at : level.controllers) {
        engine::Object& hero = world.CreateObject("Hero");
        hero.GetTransform().SetPosition(at);
        hero.AddComponent<engine::CharacterController>();
    }
    std::vector<engine::Object*> platforms;
    for (const glm::vec3& at : level.platforms)
        platforms.push_back(&StaticBox(world, {at, {4.0f, 0.5f, 2.0f}}));
    for (const Block& block : level.triggers)
        StaticBox(world, block).GetComponent<engine::BoxCollider>()->isTrigger = true;
    auto& physics = *running->GetSubsystem<engine::PhysicsWorld>();
    int step = 0;
    auto advance = [&] {
        ++step;
        for (int i = 0; i < kPlatforms; ++i)
            platforms[static_cast<size_t>(i)]->GetTransform().SetPosition(
                PlatformAt(level, i, step));
        physics.FixedStep(0.02f);
    };
    for (int warmUp = 0; warmUp < 100; ++warmUp)
        advance();
    for (auto _ : state)
        advance();
}
BENCHMARK(BM_Step_Ours)->Name("Step/Ours")->Unit(benchmark::kMicrosecond);

void BM_Step_Bullet(benchmark::State& state) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.getDispatchInfo().m_deterministicOverlappingPairs = true;
    btGhostPairCallback ghostPairs;
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
    const Level level = MakeLevel();
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    auto body = [&](const Block& block, float mass) -> btRigidBody& {
        shapes.push_back(std::make_unique<btBoxShape>(
            btVector3(block.size.x, block.size.y, block.size.z) * 0.5f));
        btVector3 inertia(0, 0, 0);
        if (mass > 0)
            shapes.back()->calculateLocalInertia(mass, inertia);
        auto rigid = std::make_unique<btRigidBody>(mass, nullptr, shapes.back().get(), inertia);
        rigid->setWorldTransform(
            btTransform(btQuaternion::getIdentity(),
                        btVector3(block.center.x, block.center.y, block.center.z)));
        btRigidBody& added = *rigid;
        objects.push_back(std::move(rigid));
        return added;
    };
    for (const Block& block : level.statics)
        world.addRigidBody(&body(block, 0.0f));
    for (const glm::vec3& at : level.dynamics) {
        btRigidBody& box = body({at, glm::vec3(1.0f)}, 1.0f);
        // As in the engine: side-view boxes keep their depth and tilt, and never sleep.
        box.setLinearFactor(btVector3(1, 1, 0));
        box.setAngularFactor(btVector3(0, 0, 1));
        box.setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(&box);
    }
    btCapsuleShape capsule(kRadius, kHeight - 2 * kRadius);
    for (const glm::vec3& at : level.controllers) {
        auto rigid = std::make_unique<btRigidBody>(0.0f, nullptr, &capsule);
        rigid->setCollisionFlags(rigid->getCollisionFlags() |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid->setActivationState(DISABLE_DEACTIVATION);
        rigid->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y + kHeight * 0.5f, at.z)));
        world.addRigidBody(rigid.get());
        objects.push_back(std::move(rigid));
    }
    std::vector<btRigidBody*> platforms;
    for (const glm::vec3& at : level.platforms) {
        btRigidBody& platform = body({at, {4.0f, 0.5f, 2.0f}}, 0.0f);
        platform.setCollisionFlags(platform.getCollisionFlags() |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
        platform.setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(&platform);
        platforms.push_back(&platform);
    }
    for (const Block& block : level.triggers) {
        shapes.push_back(std::make_unique<btBoxShape>(
            btVector3(block.size.x, block.size.y, block.size.z) * 0.5f));
        auto ghost = std::make_unique<btGhostObject>();
        ghost->setCollisionShape(shapes.back().get());
        ghost->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        ghost->setWorldTransform(
            btTransform(btQuaternion::getIdentity(),
                        btVector3(block.center.x, block.center.y, block.center.z)));
        world.addCollisionObject(ghost.get());
        objects.push_back(std::move(ghost));
    }
    int step = 0;
    auto advance = [&] {
        ++step;
        for (int i = 0; i < kPlatforms; ++i) {
            glm::vec3 at = PlatformAt(level, i, step);
            platforms[static_cast<size_t>(i)]->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        }
        world.stepSimulation(0.02f, 0);
    };
    for (int warmUp = 0; warmUp < 100; ++warmUp)
        advance();
    for (auto _ : state)
        advance();
    for (auto& object : objects)
        world.removeCollisionObject(object.get());
}
BENCHMARK(BM_Step_Bullet)->Name("Step/Bullet")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
