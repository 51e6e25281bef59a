#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class RigidBody;
}  // namespace engine

namespace game {

// Gives the rigid body on its object its own constant gravity in place of the world's: at start
// the world's gravity is switched off for the body, and every physics step `localGravity` is
// added as an acceleration (the same change of velocity whatever the mass). Without a rigid body
// the fault is logged once at start and nothing changes. Main thread only.
class ChangeGravity : public engine::Component {
public:
    // The body's gravity, world units per second squared; authored.
    glm::vec3 localGravity{0.0f, -9.81f, 0.0f};
    // The rigid body on the same object, found at start (empty without one).
    engine::Ref<engine::RigidBody> rBody;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace game
