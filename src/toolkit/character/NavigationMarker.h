#pragma once

#include "engine/scene/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace toolkit {

// A place that level scripts send characters to: its object's world position is the point, its
// forward axis the facing a character takes on arrival, and `stopThreshold` how near counts as
// arrived. Main thread only.
class NavigationMarker : public engine::Component {
public:
    // Arrival distance, world units; 0 walks all the way to the point.
    float stopThreshold = 0.0f;

    // Registers "NavigationMarker" and its field.
    static void Register(engine::ComponentRegistry& registry);
};

}  // namespace toolkit
