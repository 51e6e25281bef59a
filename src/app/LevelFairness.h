#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Validate.h"

namespace app {

// Whether a level is fair to a person, proved by replaying its solution: it must still reach
// the goal with any one tap (its press, its release and the moves between) made 0.3 or 0.1 s
// earlier or later than written, and on every screen shape a phone has, landscape from 4:3 to
// 21:9 and portrait, with every control wholly in view and clear of the screen buttons
// (ControlView). A solution is the events of an input file (engine::InputScript's format).
class LevelFairness {
public:
    // A screen shape every level must be playable on.
    struct Shape {
        // How reports name it: "21:9".
        std::string name;
        // Pixels.
        int width = 0;
        int height = 0;
    };

    // One tap of a solution: a press and the next release of the same finger, with the moves
    // of that finger in between.
    struct Tap {
        // Indices into the solution's events, the press first.
        std::vector<size_t> events;
        // The press's target path, or "screen (x, y)".
        std::string what;
        // When it is pressed, seconds.
        double time = 0.0;
    };

    // One replay of a level's check and what it proves.
    struct Run {
        std::string scene;
        // How reports name it: "at 21:9 (2520x1080)", "tap 2 (Geometry/DashUp at 1.20 s) 0.3 s
        // late".
        std::string label;
        // The input file's events to play.
        nlohmann::json events;
        Shape shape;
        // Whether the controls must be fair to see and tap (shape runs).
        bool checkControls = false;
        // A scene file played in place of the build list's `scene` (ReplayOptions::sceneFile),
        // and how messages name the solution.
        std::string sceneFile;
        std::string solutionShownAs;
    };

    // 4:3, 16:9, 19.5:9 (the reference phone, first), 21:9 and portrait 9:19.5.
    static const std::vector<Shape>& Shapes();
    // How far each tap is moved in turn, seconds: -0.3, -0.1, +0.1, +0.3.
    static const std::vector<double>& TapShifts();

    // The taps of a solution in the order they are pressed. A release or move of a finger that
    // is not down belongs to no tap.
    static std::vector<Tap> Taps(const nlohmann::json& events);
    // The solution with tap `tap` moved by `seconds` (never before 0) and every tap on a finger
    // of its own, so that a moved tap may overlap the next as two thumbs do.
    static nlohmann::json ShiftTap(const nlohmann::json& events, const std::vector<Tap>& taps,
                                   size_t tap, double seconds);
    // Every replay that proves `scene` fair: one per shape (the reference phone's first, which
    // is the solution as written), then one per tap and shift on the reference phone.
    static std::vector<Run> Plan(const std::string& scene, const nlohmann::json& events);

    // Replays every run, spread over up to `workers` processes, each in a fresh engine with its
    // own data folder; the outcomes come back in the order of `runs`.
    static std::vector<LevelReplay> Replay(const std::string& assetsDir,
                                           const std::vector<Run>& runs, int workers);
    // How many processes Replay should use on this machine (1 to 8).
    static int DefaultWorkers();
};

}  // namespace app
