/*
 * Emits bursts of particles and moves them each frame. Play() and Emit() append to particles_,
 * drawing their variation from NextRandom(); Update() passes the frame time to Simulate(), which
 * ages and moves the sprites and then removes the expired ones. The random state carries on from
 * burst to burst, so a second burst differs from the first.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/assets/Project.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Time.h"
#include "engine/scene/Object.h"

namespace engine {

ParticleSystem::~ParticleSystem() {
    slot_.Leave(*this);
}

void ParticleSystem::OnEnable() {
    slot_.Join(*this);
}

void ParticleSystem::OnDisable() {
    slot_.Leave(*this);
}

void ParticleSystem::Start() {
    if (playOnStart)
        Play();
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

float ParticleSystem::NextRandom() {
    // Zero marks a generator that has not been seeded yet. Seeding happens on the first draw, so
    // changing seed after that has no effect.
    if (randomState_ == 0) {
        uint64_t base = seed != 0 ? static_cast<uint64_t>(seed) : GetObject().Sequence();
        randomState_ = base * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
    }
    // xorshift64*: the same sequence on every platform, unlike the standard distributions.
    randomState_ ^= randomState_ >> 12;
    randomState_ ^= randomState_ << 25;
    randomState_ ^= randomState_ >> 27;
    // Keeps the top 24 bits, which a float holds exactly, so the result lies in 0..1 and never
    // reaches 1.
    uint64_t bits = (randomState_ * 0x2545F4914F6CDD1Dull) >> 40;
    return static_cast<float>(bits) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Play() {
    Emit(count);
}

void ParticleSystem::Emit(int number) {
    const Transform& transform = GetTransform();
    glm::vec3 origin = transform.Position();
    glm::quat rotation = transform.Rotation();
    float cosSpread = std::cos(glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f)));
    for (int i = 0; i < number; ++i) {
        // Uniform over the cap of the unit sphere around +z within the spread angle.
        float z = 1.0f - NextRandom() * (1.0f - cosSpread);
        float around = NextRandom() * glm::two_pi<float>();
        // The max guards against a tiny negative value from rounding, which would make the root
        // NaN.
        float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        glm::vec3 direction =
            rotation * glm::vec3(ring * std::cos(around), ring * std::sin(around), z);
        // Maps 0..1 to -1..1 around the base value: speed 3 with variation 0.5 gives 1.5 to 4.5.
        float speedScale = 1.0f + speedVariation * (NextRandom() * 2.0f - 1.0f);
        float lifeScale = 1.0f + lifetimeVariation * (NextRandom() * 2.0f - 1.0f);
        float sizeScale = 0.7f + 0.6f * NextRandom();
        particles_.push_back({origin, direction * speed * speedScale, 0.0f,
                              std::max(0.05f, lifetime * lifeScale), sizeScale});
    }
}

void ParticleSystem::Simulate(float seconds) {
    if (particles_.empty() || seconds <= 0.0f)
        return;
    glm::vec3 gravity = EngineContext::Exists()
                            ? EngineContext::Get().GetProject().Gravity() * gravityScale
                            : glm::vec3(0.0f);
    // Drag 1.5 over 0.1 seconds keeps 0.85 of the velocity. The floor at 0 stops a long frame from
    // reversing the motion.
    float keep = std::max(0.0f, 1.0f - drag * seconds);
    for (Particle& particle : particles_) {
        particle.age += seconds;
        particle.velocity = particle.velocity * keep + gravity * seconds;
        particle.position += particle.velocity * seconds;
    }
    // Runs after ageing, so the sprites left behind have an age below their lifetime.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
}

}  // namespace engine
