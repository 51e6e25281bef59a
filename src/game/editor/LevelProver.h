#pragma once

#include <optional>
#include <string>
#include <vector>

namespace game {

// Proves a saved level fair the way `quarterturn validate` proves the shipped ones: its solution
// replayed headless on every screen shape with every control in view, and with each tap a little
// early and a little late, must reach the gate every time. The proof takes a while, so it runs
// beside the game and is asked for its outcome; the app provides the prover (a separate process,
// where one exists). Main thread only.
class LevelProver {
public:
    // One thing the proof found wrong.
    struct Problem {
        // What failed, as validate says it ("at 21:9 (2520x1080): control Geometry/Arrow
        // reaches past the bottom of the view").
        std::string text;
        // The object it is about, when the failure names one ("Geometry/Arrow"); else empty.
        std::string path;
    };
    struct Outcome {
        bool proved = false;
        std::vector<Problem> problems;
        // Seconds the solution takes to reach the gate, when it does.
        double goalSeconds = 0.0;
    };
    // What to prove: the scene and solution files, and the name the level plays under (a name
    // of the build list, or a level of the player's own).
    struct Request {
        std::string sceneFile;
        std::string solutionFile;
        std::string name;
        bool custom = true;
    };

    virtual ~LevelProver() = default;
    // Starts a proof; one already under way is given up.
    virtual void Start(const Request& request) = 0;
    // The outcome once the proof has ended, once; nothing while it runs or when none runs.
    virtual std::optional<Outcome> Poll() = 0;
    // Whether a proof is under way.
    virtual bool Running() const = 0;
    // Waits for the proof under way and gives its outcome; nothing when none runs.
    virtual std::optional<Outcome> Wait() = 0;
};

}  // namespace game
