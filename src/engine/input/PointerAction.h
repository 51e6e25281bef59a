#pragma once

#include <glm/glm.hpp>

namespace engine {

// One raw pointer happening fed to the Input subsystem: from SDL events, from an input script or
// from tests. Positions are in drawable pixels, origin at the bottom left.
struct PointerAction {
    enum class Kind {
        // The pointer went down (a button or a finger).
        Down,
        // The pointer moved (with or without being down).
        Move,
        // The pointer went up.
        Up,
        // The pointer left the window (the mouse); nothing is under it until it moves back.
        Leave,
    };

    Kind kind = Kind::Move;
    // 0 is the mouse, which exists all the time; any other id exists from its Down to its Up.
    int pointerId = 0;
    glm::vec2 position{0.0f};
};

}  // namespace engine
