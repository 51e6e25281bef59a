#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/CastExclusion.h"

namespace engine {

// One box cast of a batch (PhysicsWorld::BoxCasts): the arguments of PhysicsWorld::BoxCast.
// Centre and half extents in world units; `triggers`: 0 as the world's setting says, 1 they are
// seen, 2 they are not (PhysicsWorld::QueryTriggers). A plain value.
struct BoxCastQuery {
    glm::vec3 center{0.0f};
    glm::vec3 halfExtents{0.5f};
    glm::quat orientation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    float maxDistance = 0.0f;
    uint32_t layerMask = 0xFFFFFFFFu;
    int triggers = 0;
    CastExclusion exclude;
};

}  // namespace engine
