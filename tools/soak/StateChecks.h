#pragma once

#include <map>
#include <string>

#include "engine/physics/Bounds.h"

namespace engine {
class Engine;
}

namespace soak {

// What the soak watches while a level plays: every number of the state dump is finite, and
// no player character stays outside the world (the bounds of the level's colliders and
// volumes, with a margin) without the level resetting it. The editor's picture of a level,
// which random taps can reach through the level select, is not played and not watched.
class StateChecks {
public:
    // Seconds a character may spend outside the world before it counts as lost.
    static constexpr double kGraceSeconds = 3.0;
    // World units added around the level's colliders.
    static constexpr float kMargin = 5.0f;

    explicit StateChecks(engine::Engine& engine) : engine_(engine) { SceneChanged(); }

    // Takes the world of the scene that is playing now; forgets who was outside.
    void SceneChanged();
    // Empty while everything is sound; otherwise what is wrong, naming the object.
    std::string Check();

private:
    std::string NonFiniteValue() const;
    std::string LostCharacter();

    engine::Engine& engine_;
    engine::Bounds world_;
    std::map<std::string, double> outsideSince_;
};

}  // namespace soak
