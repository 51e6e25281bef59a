/*
 * Runs particle emitters in a test engine and inspects the particles they hold. One test lets
 * engine frames start a burst, then checks its cone, its independence from the emitter and its
 * end. The other drives systems by hand through Play and Simulate, so that only the seed can make
 * them differ.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "support/TestEngine.h"

namespace {

using engine::ParticleSystem;

TEST(ParticleSystemTest, ABurstFliesOutWithinItsConeAndFadesAway) {
    test::TestEngine engine;
    engine::Object& object = engine.CreateObject("Puff");
    object.GetTransform().SetPosition({2, 1, 0});
    object.GetTransform().SetEulerAngles({-90, 0, 0});  // forward is now straight up
    ParticleSystem& puff = object.AddComponent<ParticleSystem>();
    puff.count = 50;
    puff.spreadAngle = 30.0f;
    puff.lifetime = 1.0f;
    puff.lifetimeVariation = 0.2f;
    puff.drag = 0.0f;
    engine.RunFrames(1);
    ASSERT_EQ(puff.Particles().size(), 50u) << "one burst when it starts";
    for (const ParticleSystem::Particle& particle : puff.Particles()) {
        glm::vec3 direction = glm::normalize(particle.velocity);
        // A unit vector within 30 degrees of straight up has y of at least cos 30, about 0.866;
        // the small margin absorbs rounding.
        EXPECT_GE(direction.y, std::cos(glm::radians(30.0f)) - 1e-4f);
        EXPECT_GT(particle.position.y, 1.0f);
    }
    // Moving the emitter leaves the sprites where they are.
    glm::vec3 first = puff.Particles()[0].position;
    object.GetTransform().SetPosition({-5, 0, 0});
    engine.RunFrames(1);
    // The emitter jumped about 7 units, so 0.5 allows one frame of flight but not being carried
    // along.
    EXPECT_LT(glm::length(puff.Particles()[0].position - first), 0.5f);
    // The longest life is 1.2 s.
    engine.RunSeconds(1.25);
    EXPECT_FALSE(puff.IsAlive());
}

TEST(ParticleSystemTest, TheSameSeedGivesTheSameBurst) {
    test::TestEngine engine;
    auto make = [&](int seed) -> ParticleSystem& {
        ParticleSystem& system = engine.CreateObject("Sparks").AddComponent<ParticleSystem>();
        system.seed = seed;
        // Leaves Play below as the only start.
        system.playOnStart = false;
        system.Play();
        system.Simulate(0.3f);
        return system;
    };
    ParticleSystem& a = make(42);
    ParticleSystem& b = make(42);
    ParticleSystem& c = make(43);
    ASSERT_EQ(a.Particles().size(), b.Particles().size());
    for (size_t i = 0; i < a.Particles().size(); ++i)
        EXPECT_EQ(a.Particles()[i].position, b.Particles()[i].position);
    EXPECT_NE(a.Particles()[0].position, c.Particles()[0].position);
}

}  // namespace
