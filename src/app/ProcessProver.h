#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/editor/LevelProver.h"

namespace app {

// Proves levels in a process of their own: the game's executable run as `quarterturn validate
// FILE --solution FILE --name NAME --json`, whose lines are read as they come, so the editor
// stays live while the replays run (they share out over worker processes of their own). Where
// processes cannot be started (the web build) Make() gives none. A proof whose process cannot be
// started (no executable at the program's path, no pipe) ends at once, not proved, saying why,
// rather than leaving the editor checking for ever. Main thread only.
class ProcessProver : public game::LevelProver {
public:
    // A prover running this process's own executable with `assetsDir`, or null where that
    // cannot be done.
    static std::unique_ptr<game::LevelProver> Make(std::string assetsDir);

    ProcessProver(std::string program, std::string assetsDir);
    ~ProcessProver() override;
    ProcessProver(const ProcessProver&) = delete;
    ProcessProver& operator=(const ProcessProver&) = delete;

    void Start(const Request& request) override;
    std::optional<Outcome> Poll() override;
    bool Running() const override { return pid_ > 0; }
    std::optional<Outcome> Wait() override;

private:
    // Reads what the process has written; true once it has closed its output.
    bool Drain(bool block);
    Outcome Finish();
    // The outcome of a proof that could not be started: not proved, saying why.
    Outcome Unstarted();
    void Stop();

    std::string program_;
    std::string assetsDir_;
    int pid_ = -1;
    int output_ = -1;
    std::string text_;
    std::string unstarted_;  // why the last Start started nothing, until its outcome is given
};

}  // namespace app
