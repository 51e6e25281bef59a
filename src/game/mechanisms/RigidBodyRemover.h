#pragma once

#include "engine/scene/Component.h"

namespace game {

// A trigger volume that takes boxes out of the simulation: a "Box"-tagged collider that enters
// stops being simulated at once, loses its rigid body at the end of the frame (its collider stays,
// as a static one) and is put at the world height `dstY`, keeping its x and z. Any other collider
// is ignored. Needs a trigger collider on its object. Main thread only.
class RigidBodyRemover : public engine::Component {
public:
    // World y given to a box that enters, world units; authored.
    float dstY = 0.0f;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
