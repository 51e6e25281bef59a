// The physics layer against bare Bullet, side by side in one run:
//   Controller/*: 1,000 walking moves over a seamed floor with two steps and a wall, our
//                 CharacterController against Bullet's btKinematicCharacterController; time per
//                 move, and where each ends (end_x, end_y) next to where a player expects it.
//   Step/*/N:     one fixed step of N level-sized worlds side by side (each 200 static boxes, 10
//                 dynamic boxes, 3 walking characters, 4 moving platforms, 6 triggers): the
//                 engine's step (platforms moved by their transforms, each character's Move,
//                 PhysicsWorld::FixedStep) against the floor: the same world built straight in
//                 Bullet and configured as the engine configures it (static boxes asleep and
//                 left out of the box updates, the kinematic velocities and the island
//                 building, the same pair filter, triggers tested exactly every step, the same
//                 pools and sleeping), its characters walked by the same Bullet queries our
//                 controller makes (one walk of the tree per move for the overlap test and the
//                 sweeps), and nothing else.
// The summary after the table gives the ratios: ours against the floor at each size, and each
// one's growth from one world to sixteen.
//   cmake --preset release && cmake --build --preset release && build/release/bench/bench_Physics

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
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
// Each move covers 4 / 60 = 0.0667 units, so 1,000 moves could go 66.7 units. The way to the wall
// is 34.63, which takes about 520 moves, and the rest of the run pushes against the wall.
constexpr float kWalkSpeed = 4.0f;
constexpr float kRadius = 0.35f;
constexpr float kHeight = 1.8f;
// Higher than each rise of 0.25, so both steps can be climbed, and far lower than the wall.
constexpr float kStepOffset = 0.3f;
// The gap kept between the capsule and what it touches. It is part of the start and the expected
// end below.
constexpr float kSkin = 0.02f;

// An axis-aligned box by its centre and full size. Bullet's box shapes take half extents, so the
// Bullet benchmarks multiply the size by 0.5.
struct Block {
    glm::vec3 center;
    glm::vec3 size;
};

// A floor of 1-unit cubes from x = -2 to 40 (a seam every unit), a first step 0.25 high from
// x = 12, a second from x = 22, a wall from x = 35. Walking right, a player ends against the wall
// on top of the second step.
std::vector<Block> Course() {
    std::vector<Block> boxes;
    // Cube i spans x from i to i + 1. Its centre lies at y = -0.5, so the walking surface is y =
    // 0.
    for (int i = -2; i < 40; ++i)
        boxes.push_back({{i + 0.5f, -0.5f, 0.0f}, glm::vec3(1.0f)});
    // Centre 26 and width 28 give x from 12 to 40, with the top at y = 0.25.
    boxes.push_back({{26.0f, 0.125f, 0.0f}, {28.0f, 0.25f, 2.0f}});
    // Lies on the first step: x from 22 to 40, y from 0.25 to 0.5.
    boxes.push_back({{31.0f, 0.375f, 0.0f}, {18.0f, 0.25f, 2.0f}});
    // Stands on the second step: x from 35 to 36, y from 0.5 to 4.5.
    boxes.push_back({{35.5f, 2.5f, 0.0f}, {1.0f, 4.0f, 2.0f}});
    return boxes;
}
// Positions on the course are those of the feet, one skin width above the floor.
const glm::vec3 kCourseStart{0.0f, kSkin, 0.0f};
// The capsule's axis stops its radius and the skin short of the wall: 35 - 0.35 - 0.02 = 34.63.
// The feet end at 0.5 + 0.02 = 0.52.
const glm::vec3 kCourseEnd{35.0f - kRadius - kSkin, 0.5f + kSkin, 0.0f};

// Both controller benchmarks pass the feet here, so their ends can be compared directly, although
// Bullet keeps the capsule's centre.
void ReportEnd(benchmark::State& state, const glm::vec3& feet) {
    state.counters["end_x"] = feet.x;
    state.counters["end_y"] = feet.y;
    state.counters["expect_x"] = kCourseEnd.x;
    state.counters["expect_y"] = kCourseEnd.y;
    // The two flags turn moves per iteration into seconds per move: an iteration of 2 ms shows as
    // 2 us.
    state.counters["move"] = benchmark::Counter(
        kMoves, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Logging goes quiet before the engine is built, so start-up messages stay out of the results.
// Callers keep the returned engine in a local for the whole benchmark, since they use its world.
std::unique_ptr<engine::Engine> MakeEngine() {
    engine::Log::SetConsoleEnabled(false);
    return std::make_unique<engine::Engine>(engine::EngineOptions{QT_BENCH_ASSETS_DIR, true});
}

// The box is static because it gets a collider and no body. The step benchmark turns the same box
// into a dynamic one by adding a RigidBody, into a platform by moving it, or into a trigger by its
// flag.
engine::Object& StaticBox(engine::World& world, const Block& block) {
    engine::Object& object = world.CreateObject("Box");
    object.GetTransform().SetPosition(block.center);
    object.AddComponent<engine::BoxCollider>().size = block.size;
    return object;
}

// One iteration is a whole run of the course from the start, so the number of iterations does not
// change where the hero ends.
void BM_Controller_Ours(benchmark::State& state) {
    auto running = MakeEngine();
    engine::World& world = running->GetWorld();
    for (const Block& block : Course())
        StaticBox(world, block);
    engine::Object& hero = world.CreateObject("Hero");
    auto& controller = hero.AddComponent<engine::CharacterController>();
    controller.radius = kRadius;
    controller.height = kHeight;
    // Puts the capsule's centre 0.9 above the object's origin, which makes the object's position
    // the feet.
    controller.center = {0.0f, kHeight * 0.5f, 0.0f};
    controller.stepOffset = kStepOffset;
    controller.skinWidth = kSkin;
    glm::vec3 end{0.0f};
    for (auto _ : state) {
        // Going back to the start and settling there are not part of the measured moves.
        state.PauseTiming();
        hero.GetTransform().SetPosition(kCourseStart);
        // A short push down onto the floor, so the first IsGrounded() below answers for the start
        // and not for the end of the previous run.
        controller.Move({0, -0.1f, 0});
        float fall = 0.0f;
        state.ResumeTiming();
        for (int move = 0; move < kMoves; ++move) {
            // Gravity as a character's locomotion applies it: speed grows in the air only.
            fall = controller.IsGrounded() ? 1.0f : fall + 9.81f * kFrame;
            // fall is a speed, so it is scaled by the frame like the walk. On the ground it is
            // held at 1, a push of 0.0167 per move that keeps contact with the floor. In the air
            // it grows by 0.1635 per move, so the first airborne move falls at 1.1635.
            controller.Move({kWalkSpeed * kFrame, -fall * kFrame, 0});
        }
        end = hero.GetTransform().Position();
    }
    ReportEnd(state, end);
}
// The time column is for a run of 1,000 moves; the move counter gives the time of one.
BENCHMARK(BM_Controller_Ours)->Name("Controller/Ours")->Unit(benchmark::kMicrosecond);

// The world is never stepped here. It only answers the character's collision queries, and the loop
// calls the character and the broad phase itself.
void BM_Controller_Bullet(benchmark::State& state) {
    // The world keeps pointers to the four parts declared before it, so they must outlive it.
    // Locals are destroyed in reverse order, which ensures that.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    btGhostPairCallback ghostPairs;
    // Without this callback the ghost's own pair cache stays empty, and the character's sweeps,
    // which go through that cache, would find no floor.
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
    // Bullet stores plain pointers to shapes and objects; these two vectors own them.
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
        // Static boxes are masked from each other, so touching floor cubes make no pairs.
        world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        objects.push_back(std::move(object));
    }
    // Bullet measures a capsule's height between the centres of its end spheres: 1.8 - 0.7 = 1.1,
    // which gives 1.8 overall.
    btCapsuleShape capsule(kRadius, kHeight - 2 * kRadius);
    btPairCachingGhostObject ghost;
    ghost.setCollisionShape(&capsule);
    ghost.setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
    world.addCollisionObject(&ghost, btBroadphaseProxy::CharacterFilter,
                             btBroadphaseProxy::StaticFilter | btBroadphaseProxy::DefaultFilter);
    btKinematicCharacterController character(&ghost, &capsule, kStepOffset);
    // Gravity's direction also sets the character's up axis to its opposite, here +y, and steps
    // are climbed along that axis.
    character.setGravity(btVector3(0, -9.81f, 0));
    glm::vec3 end{0.0f};
    for (auto _ : state) {
        state.PauseTiming();
        // The order matters: reset clears the motion and the ghost's pairs, warp moves the ghost,
        // and the next two calls find the pairs at the new place. Otherwise the first move would
        // work with stale or no neighbours.
        character.reset(&world);
        // warp takes the capsule's centre: 0.02 + 0.9 = 0.92.
        character.warp(btVector3(kCourseStart.x, kCourseStart.y + kHeight * 0.5f, 0));
        world.updateSingleAabb(&ghost);
        broadphase.calculateOverlappingPairs(&dispatcher);
        state.ResumeTiming();
        for (int move = 0; move < kMoves; ++move) {
            // Despite its name this is a displacement per update and not a speed, hence the factor
            // kFrame.
            character.setWalkDirection(btVector3(kWalkSpeed * kFrame, 0, 0));
            // Bullet applies gravity to the character inside this call, so there is no fall speed
            // to keep as in our loop.
            character.updateAction(&world, kFrame);
            // The broad-phase update that its ghost object relies on (the world step's share).
            world.updateSingleAabb(&ghost);
            broadphase.calculateOverlappingPairs(&dispatcher);
        }
        btVector3 origin = ghost.getWorldTransform().getOrigin();
        // From the capsule's centre back to the feet, to match the other benchmark.
        end = {origin.x(), origin.y() - kHeight * 0.5f, origin.z()};
    }
    ReportEnd(state, end);
    // The ghost and the boxes are destroyed before the world, whose destructor walks the objects
    // still in it, so they must leave first.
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
constexpr float kStep = 0.02f;
// Copies of the world stand this far apart along z, out of each other's reach.
constexpr float kCopySpacing = 20.0f;
// How the engine configures Bullet (src/engine/physics/detail/PhysicsWorldImpl.cpp).
constexpr int kManifoldPool = 64;
constexpr int kAlgorithmPool = 64;
constexpr float kSleepSpeed = 0.05f;
constexpr int kStepsToSettle = 3;

// Static boxes: a floor of 120 cubes and 80 cubes in walls and ledges; dynamic boxes resting on
// the floor and on the platforms; platforms moving sideways (2) and up and down (2); characters
// walking to and fro between the walls; triggers around some boxes, a controller and a platform,
// and two off on their own.
struct Level {
    std::vector<Block> statics;
    // Centres of unit cubes.
    std::vector<glm::vec3> dynamics;
    // Feet, not capsule centres; the Bullet world adds half the height.
    std::vector<glm::vec3> controllers;
    // Centres at rest, to which PlatformAt adds the motion.
    std::vector<glm::vec3> platforms;
    std::vector<Block> triggers;
};

Level MakeLevel(int copy) {
    const glm::vec3 offset(0.0f, 0.0f, copy * kCopySpacing);
    Level level;
    for (int i = 0; i < 120; ++i)
        level.statics.push_back({offset + glm::vec3(i - 60 + 0.5f, -0.5f, 0.0f), glm::vec3(1.0f)});
    for (int i = 0; i < 80; ++i) {
        int column = i / 8, row = i % 8;
        level.statics.push_back(
            {offset + glm::vec3(-50.0f + column * 10.0f + 0.5f, row + 0.5f, 0.0f),
             glm::vec3(1.0f)});
    }
    for (int i = 0; i < kDynamicBoxes; ++i)
        level.dynamics.push_back(offset + glm::vec3(-47.0f + i * 10.0f, 0.5f, 0.0f));
    for (int i = 0; i < kControllers; ++i)
        level.controllers.push_back(offset + glm::vec3(-43.0f + i * 30.0f, kSkin, 0.0f));
    for (int i = 0; i < kPlatforms; ++i)
        level.platforms.push_back(offset + glm::vec3(-35.0f + i * 20.0f, 3.0f, 0.0f));
    // Two of the dynamic boxes ride platforms.
    level.dynamics[1] = level.platforms[0] + glm::vec3(0, 0.75f, 0);
    level.dynamics[5] = level.platforms[2] + glm::vec3(0, 0.75f, 0);
    for (int i = 0; i < 4; ++i)
        level.triggers.push_back(
            {level.dynamics[static_cast<size_t>(i) * 2] + glm::vec3(0, 0.5f, 0),
             {3.0f, 2.0f, 2.0f}});
    level.triggers.push_back({offset + glm::vec3(100.0f, 5.0f, 0.0f), {2.0f, 2.0f, 2.0f}});
    level.triggers.push_back({offset + glm::vec3(0.0f, -6.0f, 0.0f), {200.0f, 1.0f, 10.0f}});
    return level;
}

// Where platform `index` stands at step `step`: sideways for even, up and down for odd ones.
glm::vec3 PlatformAt(const Level& level, int index, int step) {
    float wave = std::sin(step * kStep * 1.5f) * 2.0f;
    glm::vec3 base = level.platforms[static_cast<size_t>(index)];
    return index % 2 == 0 ? base + glm::vec3(wave, 0, 0) : base + glm::vec3(0, wave + 2.0f, 0);
}

// A character's walk: 2 units to the left, then to and fro over 4 units, a second each way.
float WalkSpeed(int step) {
    int phase = (step + 25) / 50;
    return phase % 2 == 0 ? -kWalkSpeed * 0.5f : kWalkSpeed * 0.5f;
}

// A walker's fall speed: gravity acts in the air only, as a character's locomotion applies it.
struct Fall {
    float speed = 1.0f;
    glm::vec3 Move(int step, bool grounded) {
        speed = grounded ? 1.0f : speed + 9.81f * kStep;
        return {WalkSpeed(step) * kStep, -speed * kStep, 0.0f};
    }
};

// The engine's world: every copy built from components, stepped as the engine steps it.
class EngineWorld {
public:
    explicit EngineWorld(int copies) : engine_(MakeEngine()) {
        engine::World& world = engine_->GetWorld();
        for (int copy = 0; copy < copies; ++copy) {
            levels_.push_back(MakeLevel(copy));
            const Level& level = levels_.back();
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
                heroes_.push_back(&hero.AddComponent<engine::CharacterController>());
                falls_.emplace_back();
            }
            for (const glm::vec3& at : level.platforms)
                platforms_.push_back(&StaticBox(world, {at, {4.0f, 0.5f, 2.0f}}));
            for (const Block& block : level.triggers)
                StaticBox(world, block).GetComponent<engine::BoxCollider>()->isTrigger = true;
        }
        physics_ = engine_->GetSubsystem<engine::PhysicsWorld>();
    }

    [[gnu::noinline]] void Advance() {
        ++step_;
        for (size_t i = 0; i < platforms_.size(); ++i)
            platforms_[i]->GetTransform().SetPosition(
                PlatformAt(levels_[i / kPlatforms], static_cast<int>(i % kPlatforms), step_));
        for (size_t i = 0; i < heroes_.size(); ++i)
            heroes_[i]->Move(falls_[i].Move(step_, heroes_[i]->IsGrounded()));
        physics_->FixedStep(kStep);
    }

    // The timed steps, apart from the warm-up, so that an instruction profiler can count them.
    [[gnu::noinline]] void MeasuredAdvance() { Advance(); }

    float HeroX(size_t index) const { return heroes_[index]->GetTransform().Position().x; }

private:
    std::unique_ptr<engine::Engine> engine_;
    std::vector<Level> levels_;
    std::vector<engine::CharacterController*> heroes_;
    std::vector<Fall> falls_;
    std::vector<engine::Object*> platforms_;
    engine::PhysicsWorld* physics_ = nullptr;
    int step_ = 0;
};

// ---- the floor: the same worlds straight in Bullet ------------------------------------------

// The engine's pair filter for this world: static and kinematic shapes never pair, triggers
// pair only with what moves and never with each other.
struct FloorPairs : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override {
        auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        bool aTrigger = !a->hasContactResponse(), bTrigger = !b->hasContactResponse();
        if (aTrigger && bTrigger)
            return false;
        if (aTrigger || bTrigger)
            return !(a->isStaticObject() && b->isStaticObject());
        return !a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject();
    }
};

// The engine's dispatcher: trigger pairs skip the narrow phase, being tested after the step.
struct FloorDispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return a->hasContactResponse() && b->hasContactResponse() &&
               btCollisionDispatcher::needsCollision(a, b);
    }
};

struct FloorOverlap : btCollisionWorld::ContactResultCallback {
    explicit FloorOverlap(const btCollisionObject* self) : self_(self) {}
    bool needsCollision(btBroadphaseProxy* handle) const override {
        auto* object = static_cast<const btCollisionObject*>(handle->m_clientObject);
        return object != self_ && object->hasContactResponse() &&
               object->isStaticOrKinematicObject();
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        deepest = std::min(deepest, point.getDistance());
        return 0;
    }
    const btCollisionObject* self_;
    btScalar deepest = 0;
};

// As the controller does: a collider whose own shape's box lies more than a hundredth from the
// query's box is left out of the narrow phase (Bullet's boxes are widened by its threshold).
bool ShapesApart(const btCollisionObject& object, const btVector3& min, const btVector3& max) {
    btVector3 shapeMin, shapeMax;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), shapeMin, shapeMax);
    const btScalar gap = 0.01f;
    return min.x() > shapeMax.x() + gap || shapeMin.x() > max.x() + gap ||
           min.y() > shapeMax.y() + gap || shapeMin.y() > max.y() + gap ||
           min.z() > shapeMax.z() + gap || shapeMin.z() > max.z() + gap;
}

// A walking capsule moved by the queries our controller makes for a grounded walk: the push out
// of overlaps, a climb by the step offset, the sideways sweep, the sweep back down, the vertical
// sweep, and a probe for ground when the move met none.
class FloorWalker {
public:
    FloorWalker(btDiscreteDynamicsWorld& world, const btCapsuleShape& shape, const glm::vec3& feet)
        : world_(world), shape_(shape), body_(0.0f, nullptr, const_cast<btCapsuleShape*>(&shape)) {
        body_.setCollisionFlags(body_.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body_.setActivationState(DISABLE_DEACTIVATION);
        center_ = btVector3(feet.x, feet.y + kHeight * 0.5f, feet.z);
        body_.setWorldTransform(btTransform(btQuaternion::getIdentity(), center_));
        world.addRigidBody(&body_);
    }
    ~FloorWalker() { world_.removeRigidBody(&body_); }

    bool Grounded() const { return grounded_; }
    btRigidBody& Body() { return body_; }

    void Move(const glm::vec3& motion) {
        // As the controller does: one walk of the tree per move (Gather), then the candidates
        // alone for the overlap test and the sweeps.
        Gather(glm::length(motion) + kStepOffset + 4.0f * kSkin + 0.01f);
        Overlap();
        bool below = false;
        btVector3 side(motion.x, 0, motion.z);
        if (side.length() > 1e-6f) {
            btScalar raise = Sweep(btVector3(0, kStepOffset + kSkin, 0), kStepOffset);
            center_ += btVector3(0, raise, 0);
            center_ += side.normalized() * Sweep(side + side.normalized() * kSkin, side.length());
            btScalar down = Sweep(btVector3(0, -(raise + kSkin), 0), raise + kSkin);
            below = down < raise + kSkin;
            center_ -= btVector3(0, std::min(down, raise), 0);
        }
        if (std::abs(motion.y) > 1e-6f) {
            btScalar length = std::abs(motion.y);
            btScalar fall = Sweep(btVector3(0, -(length + kSkin), 0), length);
            below = below || fall < length;
            center_ -= btVector3(0, fall, 0);
        }
        grounded_ = below || Sweep(btVector3(0, -(kSkin * 2 + 1e-3f), 0), 1.0f) < 1.0f;
        body_.setWorldTransform(btTransform(btQuaternion::getIdentity(), center_));
        body_.setInterpolationWorldTransform(body_.getWorldTransform());
        world_.updateSingleAabb(&body_);
    }

private:
    // The contact test of the capsule where it stands, over the candidates.
    void Overlap() {
        btVector3 min, max;
        shape_.getAabb(body_.getWorldTransform(), min, max);
        const btDbvtVolume bounds = btDbvtVolume::FromMM(min, max);
        FloorOverlap overlap(&body_);
        for (btCollisionObject* object : candidates_) {
            auto* handle = static_cast<btDbvtProxy*>(object->getBroadphaseHandle());
            if (Intersect(handle->leaf->volume, bounds) && overlap.needsCollision(handle) &&
                !ShapesApart(*object, min, max))
                world_.contactPairTest(&body_, object, overlap);
        }
    }

    // Everything within `reach` of the capsule, in one walk of the broad phase's tree.
    void Gather(float reach) {
        struct Collect : btBroadphaseAabbCallback {
            explicit Collect(std::vector<btCollisionObject*>& found) : out(found) {}
            bool process(const btBroadphaseProxy* handle) override {
                out.push_back(static_cast<btCollisionObject*>(handle->m_clientObject));
                return true;
            }
            std::vector<btCollisionObject*>& out;
        };
        btVector3 min, max;
        shape_.getAabb(btTransform(btQuaternion::getIdentity(), center_), min, max);
        candidates_.clear();
        Collect collect(candidates_);
        world_.getBroadphase()->aabbTest(min - btVector3(reach, reach, reach),
                                         max + btVector3(reach, reach, reach), collect);
    }

    // How far the capsule goes along `delta` (at most `limit`), a skin short of what it meets.
    btScalar Sweep(const btVector3& delta, btScalar limit) {
        btTransform from(btQuaternion::getIdentity(), center_);
        btTransform to(btQuaternion::getIdentity(), center_ + delta);
        // As the controller does: one walk of the tree per move (Gather), then the candidates.
        btVector3 min, max, toMin, toMax;
        shape_.getAabb(from, min, max);
        shape_.getAabb(to, toMin, toMax);
        min.setMin(toMin);
        max.setMax(toMax);
        btCollisionWorld::ClosestConvexResultCallback sweep(from.getOrigin(), to.getOrigin());
        for (btCollisionObject* object : candidates_) {
            const btBroadphaseProxy* handle = object->getBroadphaseHandle();
            if (object == &body_ || !object->hasContactResponse() ||
                !TestAabbAgainstAabb2(min, max, handle->m_aabbMin, handle->m_aabbMax) ||
                ShapesApart(*object, min, max))
                continue;
            btCollisionWorld::objectQuerySingle(&shape_, from, to, object,
                                                object->getCollisionShape(),
                                                object->getWorldTransform(), sweep, 0);
        }
        if (!sweep.hasHit())
            return limit;
        return std::clamp(sweep.m_closestHitFraction * delta.length() - kSkin, btScalar(0), limit);
    }

    btDiscreteDynamicsWorld& world_;
    const btCapsuleShape& shape_;
    btRigidBody body_;
    btVector3 center_;
    bool grounded_ = false;
    std::vector<btCollisionObject*> candidates_;
};

// The floor's islands as the engine builds them: from the dynamic bodies alone, numbered in the
// world's order (nothing leaves this world, so that is the order they were added in).
class FloorIslands : public btSimulationIslandManager {
public:
    FloorIslands(const std::vector<btCollisionObject*>& dynamics,
                 const std::vector<btCollisionObject*>& kinematics)
        : dynamics_(dynamics), kinematics_(kinematics) {}

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        int index = 0;
        for (btCollisionObject* body : dynamics_) {
            body->setIslandTag(index++);
            body->setCompanionId(-1);
            body->setHitFraction(1);
        }
        for (btCollisionObject* body : kinematics_) {
            body->setCompanionId(-1);
            body->setHitFraction(1);
        }
        initUnionFind(index);
        findUnions(dispatcher, world);
    }

    void storeIslandActivationState(btCollisionWorld*) override {
        int index = 0;
        for (btCollisionObject* body : dynamics_) {
            body->setIslandTag(getUnionFind().find(index));
            getUnionFind().getElement(index).m_sz = body->getWorldArrayIndex();
            body->setCompanionId(-1);
            ++index;
        }
        for (btCollisionObject* body : kinematics_) {
            body->setIslandTag(-1);
            body->setCompanionId(-2);
        }
    }

private:
    const std::vector<btCollisionObject*>& dynamics_;
    const std::vector<btCollisionObject*>& kinematics_;
};

// The engine's world: the box updates, the kinematic velocities and the islands of a step visit
// what moves, never the standing boxes.
class FloorDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    FloorDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                       btConstraintSolver* solver, btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
        m_islandManager =
            new (btAlignedAlloc(sizeof(FloorIslands), 16)) FloorIslands(dynamics, kinematics);
    }
    void updateAabbs() override {
        for (btCollisionObject* object : moving)
            if (object->isActive())
                updateSingleAabb(object);
    }
    void saveKinematicState(btScalar seconds) override {
        for (btCollisionObject* object : kinematics)
            if (object->getActivationState() != ISLAND_SLEEPING)
                static_cast<btRigidBody*>(object)->saveKinematicState(seconds);
    }
    // Static boxes and triggers keep the marks of objects outside every island.
    void Standing(btCollisionObject& object) {
        object.setIslandTag(-1);
        object.setCompanionId(-2);
    }
    std::vector<btCollisionObject*> moving;
    std::vector<btCollisionObject*> dynamics;
    std::vector<btCollisionObject*> kinematics;
};

// Whether a trigger and a candidate overlap, as the engine tests it after every step.
bool Overlapping(btCollisionObject& a, btCollisionObject& b) {
    btVector3 min, max;
    a.getCollisionShape()->getAabb(a.getWorldTransform(), min, max);
    if (ShapesApart(b, min, max))
        return false;
    auto* shapeA = static_cast<const btConvexShape*>(a.getCollisionShape());
    auto* shapeB = static_cast<const btConvexShape*>(b.getCollisionShape());
    btGjkEpaSolver2::sResults result;
    btVector3 guess = b.getWorldTransform().getOrigin() - a.getWorldTransform().getOrigin();
    if (btGjkEpaSolver2::Distance(shapeA, a.getWorldTransform(), shapeB, b.getWorldTransform(),
                                  guess, result))
        return result.distance < shapeA->getMargin() + shapeB->getMargin();
    return result.status == btGjkEpaSolver2::sResults::Penetrating;
}

class FloorWorld {
public:
    explicit FloorWorld(int copies)
        : configuration_(Sizes()),
          dispatcher_(&configuration_),
          world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
        world_.getDispatchInfo().m_deterministicOverlappingPairs = true;
        world_.setForceUpdateAllAabbs(false);
        broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&pairs_);
        broadphase_.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs_);
        for (int copy = 0; copy < copies; ++copy)
            Build(MakeLevel(copy));
    }
    ~FloorWorld() {
        walkers_.clear();
        for (auto& object : objects_)
            world_.removeCollisionObject(object.get());
    }

    [[gnu::noinline]] void Advance() {
        ++step_;
        for (size_t i = 0; i < platforms_.size(); ++i) {
            glm::vec3 at =
                PlatformAt(levels_[i / kPlatforms], static_cast<int>(i % kPlatforms), step_);
            platforms_[i]->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        }
        for (size_t i = 0; i < walkers_.size(); ++i)
            walkers_[i]->Move(falls_[i].Move(step_, walkers_[i]->Grounded()));
        world_.stepSimulation(kStep, 0);
        // As the engine does: the tree of standing boxes is rebuilt balanced once they have
        // settled into it.
        if (step_ == kStepsToSettle)
            broadphase_.optimize();
        UpdateTriggers();
    }

    [[gnu::noinline]] void MeasuredAdvance() { Advance(); }

private:
    static btDefaultCollisionConstructionInfo Sizes() {
        btDefaultCollisionConstructionInfo sizes;
        sizes.m_defaultMaxPersistentManifoldPoolSize = kManifoldPool;
        sizes.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPool;
        return sizes;
    }

    btRigidBody& Body(const Block& block, float mass) {
        shapes_.push_back(std::make_unique<btBoxShape>(
            btVector3(block.size.x, block.size.y, block.size.z) * 0.5f));
        btVector3 inertia(0, 0, 0);
        if (mass > 0)
            shapes_.back()->calculateLocalInertia(mass, inertia);
        auto rigid = std::make_unique<btRigidBody>(mass, nullptr, shapes_.back().get(), inertia);
        rigid->setWorldTransform(
            btTransform(btQuaternion::getIdentity(),
                        btVector3(block.center.x, block.center.y, block.center.z)));
        btRigidBody& added = *rigid;
        objects_.push_back(std::move(rigid));
        return added;
    }

    void Build(const Level& level) {
        levels_.push_back(level);
        for (const Block& block : level.statics) {
            btRigidBody& box = Body(block, 0.0f);
            box.setActivationState(ISLAND_SLEEPING);
            world_.addRigidBody(&box);
            world_.Standing(box);
        }
        for (const glm::vec3& at : level.dynamics) {
            btRigidBody& box = Body({at, glm::vec3(1.0f)}, 1.0f);
            // As in the engine: side-view boxes keep their depth and tilt, and sleep at rest.
            box.setLinearFactor(btVector3(1, 1, 0));
            box.setAngularFactor(btVector3(0, 0, 1));
            box.setSleepingThresholds(kSleepSpeed, kSleepSpeed);
            world_.addRigidBody(&box);
            world_.moving.push_back(&box);
            world_.dynamics.push_back(&box);
        }
        for (const glm::vec3& at : level.controllers) {
            walkers_.push_back(std::make_unique<FloorWalker>(world_, capsule_, at));
            world_.moving.push_back(&walkers_.back()->Body());
            world_.kinematics.push_back(&walkers_.back()->Body());
            falls_.emplace_back();
        }
        for (const glm::vec3& at : level.platforms) {
            btRigidBody& platform = Body({at, {4.0f, 0.5f, 2.0f}}, 0.0f);
            platform.setCollisionFlags(platform.getCollisionFlags() |
                                       btCollisionObject::CF_KINEMATIC_OBJECT);
            platform.setActivationState(DISABLE_DEACTIVATION);
            world_.addRigidBody(&platform);
            world_.moving.push_back(&platform);
            world_.kinematics.push_back(&platform);
            platforms_.push_back(&platform);
        }
        for (const Block& block : level.triggers) {
            shapes_.push_back(std::make_unique<btBoxShape>(
                btVector3(block.size.x, block.size.y, block.size.z) * 0.5f));
            auto ghost = std::make_unique<btGhostObject>();
            ghost->setCollisionShape(shapes_.back().get());
            ghost->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
            ghost->setActivationState(ISLAND_SLEEPING);
            ghost->setWorldTransform(
                btTransform(btQuaternion::getIdentity(),
                            btVector3(block.center.x, block.center.y, block.center.z)));
            world_.addCollisionObject(ghost.get());
            world_.Standing(*ghost);
            triggers_.push_back({ghost.get(), {}});
            objects_.push_back(std::move(ghost));
        }
    }

    // Exact contacts of every trigger, diffed against the last step's as the engine does.
    void UpdateTriggers() {
        std::vector<const btCollisionObject*> touching;
        for (auto& [ghost, inside] : triggers_) {
            touching.clear();
            for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i) {
                btCollisionObject* candidate = ghost->getOverlappingObject(i);
                if (candidate->hasContactResponse() && Overlapping(*ghost, *candidate))
                    touching.push_back(candidate);
            }
            std::sort(touching.begin(), touching.end());
            if (touching != inside)
                inside = touching;
        }
    }

    btDefaultCollisionConfiguration configuration_;
    FloorDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    FloorDynamicsWorld world_;
    FloorPairs pairs_;
    btGhostPairCallback ghostPairs_;
    btCapsuleShape capsule_{kRadius, kHeight - 2 * kRadius};
    std::vector<Level> levels_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::vector<std::unique_ptr<FloorWalker>> walkers_;
    std::vector<Fall> falls_;
    std::vector<btRigidBody*> platforms_;
    std::vector<std::pair<btGhostObject*, std::vector<const btCollisionObject*>>> triggers_;
    int step_ = 0;
};

// Both worlds are stepped 150 times first, so that the boxes have settled and fallen asleep
// where they rest, as in a level a few seconds after it began.
constexpr int kWarmUpSteps = 150;

void BM_Step_Ours(benchmark::State& state) {
    EngineWorld world(static_cast<int>(state.range(0)));
    for (int warmUp = 0; warmUp < kWarmUpSteps; ++warmUp)
        world.Advance();
    for (auto _ : state)
        world.MeasuredAdvance();
    state.counters["hero_x"] = world.HeroX(0);
}
BENCHMARK(BM_Step_Ours)->Name("Step/Ours")->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_Step_Floor(benchmark::State& state) {
    FloorWorld world(static_cast<int>(state.range(0)));
    for (int warmUp = 0; warmUp < kWarmUpSteps; ++warmUp)
        world.Advance();
    for (auto _ : state)
        world.MeasuredAdvance();
}
BENCHMARK(BM_Step_Floor)
    ->Name("Step/Floor")
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Unit(benchmark::kMicrosecond);

// Prints the table as usual and keeps each benchmark's CPU time per iteration for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                cpu_[run.run_name.str()] = run.GetAdjustedCPUTime();
    }
    void PrintSummary() const {
        auto ratio = [this](const std::string& a, const std::string& b) {
            auto x = cpu_.find(a), y = cpu_.find(b);
            return x != cpu_.end() && y != cpu_.end() && y->second > 0 ? x->second / y->second
                                                                       : 0.0;
        };
        std::printf("\nSummary (CPU time per step):\n");
        for (const char* size : {"1", "4", "16"})
            std::printf("  ours / floor at %2sx: %.3f\n", size,
                        ratio(std::string("Step/Ours/") + size, std::string("Step/Floor/") + size));
        for (const char* who : {"Ours", "Floor"})
            std::printf(
                "  %-5s growth 1x -> 4x: %.2fx, 1x -> 16x: %.2fx\n", who,
                ratio(std::string("Step/") + who + "/4", std::string("Step/") + who + "/1"),
                ratio(std::string("Step/") + who + "/16", std::string("Step/") + who + "/1"));
        std::printf("  controller ours / Bullet's: %.3f\n",
                    ratio("Controller/Ours", "Controller/Bullet"));
    }

private:
    std::map<std::string, double> cpu_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
