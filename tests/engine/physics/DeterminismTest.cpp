#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestScene.h"
#include "engine/runtime/SceneManager.h"

namespace {

// A busy little level: a stack of boxes knocked over by a falling one, a platform going up and
// down under a box, a character walking into the stack, a trigger. Everything moves per physics
// step, so the run depends only on the number of steps.
class Level {
public:
    explicit Level(test::TestEngine& engine) : engine_(engine) {
        Box("Floor", {0, -0.5f, 0}, {30, 1, 4});
        Box("Wall", {8, 2, 0}, {1, 4, 4});
        for (int i = 0; i < 5; ++i)
            bodies_.push_back(Body("Stacked", {2.0f + 0.05f * i, 0.5f + i, 0}));
        bodies_.push_back(Body("Falling", {1.3f, 8, 0.2f}));
        engine::Object& platform = Box("Platform", {-5, 0.25f, 0}, {3, 0.5f, 3}).GetObject();
        auto& lift = platform.AddComponent<engine::RigidBody>();
        lift.isKinematic = true;
        bodies_.push_back(Body("Rider", {-5, 1, 0}));
        engine::Object& zone = Box("Zone", {3, 1, 0}, {2, 2, 2}).GetObject();
        zone.GetComponent<engine::BoxCollider>()->isTrigger = true;
        engine::Object& heroObject = engine_.CreateObject("Hero");
        heroObject.GetTransform().SetPosition({-1, 0.02f, 0});
        auto& hero = heroObject.AddComponent<engine::CharacterController>();
        hero_ = &hero;
        auto& driver = heroObject.AddComponent<test::FixedDriver>();
        driver.step = [this, &lift, &hero] {
            ++steps;
            float t = steps * 0.02f;
            lift.MovePosition({-5, 0.25f + 1.5f * (1 - std::cos(t)), 0});
            hero.Move({0.04f, -0.2f, 0});
        };
    }

    // Positions, rotations and velocities of every body and the character, as raw floats.
    std::vector<float> State() const {
        std::vector<float> state;
        for (engine::RigidBody* body : bodies_) {
            glm::vec3 p = body->GetTransform().Position();
            glm::quat q = body->GetTransform().Rotation();
            glm::vec3 v = body->Velocity();
            state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z});
        }
        glm::vec3 hero = hero_->GetTransform().Position();
        state.insert(state.end(), {hero.x, hero.y, hero.z});
        return state;
    }

    int steps = 0;

private:
    engine::BoxCollider& Box(const char* name, const glm::vec3& at, const glm::vec3& size) {
        engine::Object& object = engine_.CreateObject(name);
        object.GetTransform().SetPosition(at);
        auto& box = object.AddComponent<engine::BoxCollider>();
        box.size = size;
        return box;
    }
    engine::RigidBody* Body(const char* name, const glm::vec3& at) {
        engine::Object& object = Box(name, at, glm::vec3(1.0f)).GetObject();
        return &object.AddComponent<engine::RigidBody>();
    }

    test::TestEngine& engine_;
    std::vector<engine::RigidBody*> bodies_;
    engine::CharacterController* hero_ = nullptr;
};

std::vector<float> RunTenSeconds(test::TestEngine& engine) {
    Level level(engine);
    while (level.steps < 500)
        engine.RunFrames(1);
    return level.State();
}

bool BitIdentical(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(DeterminismTest, TenSecondsOfTheSameLevelEndBitIdentical) {
    std::vector<float> first, second, afterOtherScene;
    {
        test::TestEngine engine;
        first = RunTenSeconds(engine);
    }
    {
        test::TestEngine engine;
        second = RunTenSeconds(engine);
    }
    {
        // Another scene with other bodies played first, then a scene load in between.
        test::TestEngine engine;
        auto other = std::make_unique<Level>(engine);
        engine.RunFrames(77);
        ASSERT_TRUE(engine.Engine().Scenes().LoadSceneText(R"({"objects": []})", "Empty"));
        engine.RunFrames(1);
        other.reset();  // its objects went with the load
        afterOtherScene = RunTenSeconds(engine);
    }
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(BitIdentical(first, second));
    EXPECT_TRUE(BitIdentical(first, afterOtherScene));
    // The run did something: the stack fell and the character walked.
    EXPECT_GT(std::abs(first[0] - 2.0f) + std::abs(first[10] - 2.05f), 0.1f);
}

}  // namespace
