#pragma once

#include <string>
#include <vector>

namespace engine {
class Component;
class World;
}  // namespace engine

namespace app {

// Where a level's controls stand on the screen, as a person sees them. A control is whatever a
// finger can press in the world (a component that handles pointers: the buttons, the walk light
// box, the scripted ones that answer a tap such as a bell or a fan). A control is fair
// when the whole of what is tapped (the colliders of its object and its children) projects
// inside the main camera's view, in front of the camera, and no screen button's press area
// overlaps it (screen buttons take a pointer first). Reads the world as the last frame left it;
// main thread only.
class ControlView {
public:
    // What is wrong with the view of `control` ("reaches past the bottom of the view", "lies
    // under the screen button UI/RetryButton"), or empty when it is fair.
    static std::string Problem(const engine::Component& control);
    // Whether `component` is pressed by a finger in the world (screen buttons are not).
    static bool IsControl(const engine::Component& component);
    // One line per active control of the world that is not fair: "control PATH PROBLEM".
    static std::vector<std::string> Problems(engine::World& world);
};

}  // namespace app
