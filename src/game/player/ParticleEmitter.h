#pragma once

#include "engine/assets/TemplateRef.h"
#include "engine/scene/Component.h"

namespace game {

// Spawns the dash effects of a player character: copies of a particle template under the
// character, turned about the world x axis, gone two seconds later.
class ParticleEmitter : public engine::Component {
public:
    // The burst at the start of every dash; authored.
    engine::TemplateRef dashParticle;
    // The burst of a dash that starts a jump; authored.
    engine::TemplateRef dashJumpParticle;

    // Spawns the dash effect turned by `xRotation` degrees about the world x axis.
    void AddDashParticle(float xRotation);
    // The same, unturned.
    void AddDashParticle() { AddDashParticle(0.0f); }
    // Spawns the dash-jump effect turned by -90 degrees.
    void AddDashJumpParticle();

private:
    void AddParticle(const engine::TemplateRef& particle, float xRotation);
};

}  // namespace game
