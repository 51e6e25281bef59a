#pragma once

#include <string>

namespace engine {

// What the scene keeps of a registered component type: the name scene files and dumps use, and
// its execution order (DESIGN.md section 4). The component registry holds one for each type it
// registers, with the field table beside it; a component of a type never registered has none.
struct ComponentType {
    std::string name;
    // Lower runs first in every pass; default 0.
    int executionOrder = 0;
};

}  // namespace engine
