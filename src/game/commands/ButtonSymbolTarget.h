#pragma once

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace game {

// The marker of a symbol button: the point the characters walk to while that button is held.
// Each frame it compares its world position with the last one it announced and, after a move of
// at least 1e-5 units, raises onPositionChanged with the new position; when it is destroyed it
// raises onDestroyed. Listeners attach by (receiver, operation). Main thread only.
class ButtonSymbolTarget : public engine::Component {
public:
    // Listeners take the marker's new world position.
    using PositionChangedEvent = engine::Event<glm::vec3>;
    // Listeners take nothing.
    using DestroyedEvent = engine::Event<>;

    // The last position announced, world units; the origin until the first move.
    glm::vec3 previousPosition{0.0f};
    // Raised after each move of the marker.
    PositionChangedEvent onPositionChanged;
    // Raised once, as the marker is destroyed.
    DestroyedEvent onDestroyed;

    void Update() override;
    void OnDestroy() override;
};

}  // namespace game
