#pragma once

#include <cstddef>
#include <map>

#include <glm/glm.hpp>

#include "engine/input/InputScript.h"

namespace engine {

class Input;
class World;

// Feeds an input script to the Input subsystem as game time passes: every event whose time has
// been reached turns into a pointer action, aimed at its target object's position as the main
// camera shows it at that moment, or at its screen point. An event whose target is missing or
// out of view is reported once, with the file and the event's place, and skipped (a release
// still goes up where its pointer last was). Owned by Input; main thread only.
class InputScriptPlayer {
public:
    // Plays `script` with its time 0 at `startTime` (seconds of game time).
    InputScriptPlayer(InputScript script, double startTime);

    // Feeds every event due at `now` (seconds of game time) to `input`, in order.
    void Advance(double now, World& world, Input& input);
    // Whether every event has been fed.
    bool Finished() const { return next_ >= script_.Events().size(); }

private:
    InputScript script_;
    double startTime_;
    size_t next_ = 0;
    // Where each pointer was last sent, for releases that name no place.
    std::map<int, glm::vec2> lastPositions_;
};

}  // namespace engine
