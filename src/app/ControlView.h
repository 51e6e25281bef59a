#pragma once

#include <string>
#include <vector>

namespace engine {
class World;
}  // namespace engine

namespace game {
class ButtonObjectBase;
}  // namespace game

namespace app {

// Where a level's control buttons stand on the screen, as a person sees them: a control is fair
// when the whole of what is tapped (the colliders of its object and its children) projects
// inside the main camera's view, in front of the camera, and no screen button's press area
// overlaps it (screen buttons take a pointer first). Reads the world as the last frame left it;
// main thread only.
class ControlView {
public:
    // What is wrong with the view of `control` ("reaches past the bottom of the view", "lies
    // under the screen button UI/RetryButton"), or empty when it is fair.
    static std::string Problem(const game::ButtonObjectBase& control);
    // One line per active control of the world that is not fair: "control PATH PROBLEM".
    static std::vector<std::string> Problems(engine::World& world);
};

}  // namespace app
