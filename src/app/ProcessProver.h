#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/editor/LevelProver.h"

namespace app {

// Proves levels in a process of their own: the game's executable run as `quarterturn validate
// FILE --solution FILE --name NAME --json`, whose lines are read as they come, so the editor
// stays live while the replays run (they share out over worker processes of their own). Where
// processes cannot be started (the web build) Make() gives none. Main thread only.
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
    void Stop();

    std::string program_;
    std::string assetsDir_;
    int pid_ = -1;
    int output_ = -1;
    std::string text_;
};

}  // namespace app
