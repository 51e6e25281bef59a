#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RendererSlot.h"
#include "engine/scene/Component.h"

namespace engine {

// A burst of soft round sprites that fly out from the object, slow down, fall, shrink and fade
// over their lifetime (a puff when a switch box swaps places, sparks at the goal). Particles live
// in world space: moving the object later leaves them where they are. The same seed gives the
// same burst. Main thread only.
class ParticleSystem : public Component {
public:
    // One live sprite.
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
        float sizeScale;
    };

    ~ParticleSystem() override;

    // Sprites per burst.
    int count = 24;
    // Seconds a sprite lives, and how much that varies (0..1 of it, either way).
    float lifetime = 0.9f;
    float lifetimeVariation = 0.3f;
    // Starting speed, world units per second, and its variation (0..1 of it).
    float speed = 3.0f;
    float speedVariation = 0.5f;
    // Half-angle in degrees of the cone around the object's forward axis the sprites fly out in;
    // 180 is every direction.
    float spreadAngle = 180.0f;
    // Sprite diameter at birth and at death, world units; each sprite varies by up to 30%.
    float startSize = 0.3f;
    float endSize = 0.05f;
    // Colour at birth and at death (sRGB; alpha fades).
    glm::vec4 startColor{1.0f, 0.95f, 0.7f, 1.0f};
    glm::vec4 endColor{1.0f, 0.55f, 0.2f, 0.0f};
    // Multiple of the project's gravity that pulls the sprites.
    float gravityScale = 0.0f;
    // Fraction of speed lost per second.
    float drag = 1.5f;
    // Glowing sprites add their light instead of covering what is behind them.
    bool additive = true;
    // Emits one burst when the component starts.
    bool playOnStart = true;
    // Seeds the random spread; 0 picks one from the object's creation order.
    int seed = 0;

    // Emits one burst of `count` sprites at the object's position now.
    void Play();
    // Emits `number` sprites now.
    void Emit(int number);
    // Removes every live sprite.
    void Clear() { particles_.clear(); }
    // Whether any sprite is alive.
    bool IsAlive() const { return !particles_.empty(); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // Advances every sprite by `seconds` (Update does this with the frame time).
    void Simulate(float seconds);

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float NextRandom();

    std::vector<Particle> particles_;
    uint64_t randomState_ = 0;
    RendererSlot slot_;
};

}  // namespace engine
