/*
 * Copies a particle template under this object's transform, turns the copy and schedules its
 * removal; an unset template or a failed copy ends the call without an effect.
 */
#include "game/player/ParticleEmitter.h"

#include "engine/assets/Instantiate.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace game {
namespace {

// How long an effect copy stays, seconds.
constexpr double kEffectLifetime = 2.0;

}  // namespace

void ParticleEmitter::AddDashParticle(float xRotation) {
    AddParticle(dashParticle, xRotation);
}

void ParticleEmitter::AddDashJumpParticle() {
    AddParticle(dashJumpParticle, -90.0f);
}

void ParticleEmitter::AddParticle(const engine::TemplateRef& particle, float xRotation) {
    if (!particle)
        return;
    engine::Object* copy = engine::Instantiate(particle, &GetTransform());
    if (!copy)
        return;
    // Applied after parenting, so it replaces the rotation the copy started with; a dash jump
    // passes -90 here.
    copy->GetTransform().SetRotation(engine::EulerToQuat({xRotation, 0.0f, 0.0f}));
    copy->GetWorld().Destroy(*copy, kEffectLifetime);
}

}  // namespace game
