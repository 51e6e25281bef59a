#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Status.h"

namespace engine {

// A headless run's pointer input, read from a JSON file: a list of presses, releases and moves
// by time, each aimed at an object (at its position projected through the main camera) or at a
// point of the screen:
//   [{"time": 0.5, "action": "press", "target": "Geometry/ArrowRight"},
//    {"time": 1.5, "action": "release", "target": "Geometry/ArrowRight"},
//    {"time": 2.0, "action": "press", "screen": [0.95, 0.9], "pointer": 2}]
// "time" is seconds from the start of the run; an event fires at the first frame whose time has
// reached it. "screen" is normalised, 0..1 from the left and from the bottom. "pointer" is
// optional: 1 (the first finger) unless given; 0 is the mouse. A release may leave out both
// target and screen and goes up where its pointer is. Events with equal times keep file order.
// Played by Input::Play.
class InputScript {
public:
    enum class Action { Press, Release, Move };

    // One line of the file.
    struct Event {
        // Seconds from the start of the run, 0 or more.
        double time = 0.0;
        Action action = Action::Press;
        // An object path from the scene root; empty when the event is aimed at a screen point.
        std::string target;
        // The normalised screen point when there is no target (empty for a release without
        // either).
        std::optional<glm::vec2> screen;
        int pointerId = 1;
        // The JSON pointer of the event in its file ("/3"), for messages while it is played.
        std::string where;
    };

    // Reads `path`; on failure `out` is left untouched and the message names the file and the
    // JSON pointer of the bad value. Files are named in messages as `path` is written.
    static Status LoadFile(const std::string& path, InputScript& out);
    // Reads JSON text that came from `file`.
    static Status LoadText(const std::string& text, const std::string& file, InputScript& out);
    // Reads a parsed document that came from `file`.
    static Status LoadJson(const nlohmann::json& document, const std::string& file,
                           InputScript& out);

    // The file the script came from, as named in messages.
    const std::string& File() const { return file_; }
    // The events in the order they fire (by time, then by file order).
    const std::vector<Event>& Events() const { return events_; }

private:
    std::string file_;
    std::vector<Event> events_;
};

}  // namespace engine
