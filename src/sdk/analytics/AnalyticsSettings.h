#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk::analytics {

// How the local analytics service answers, chosen on the command line with `--analytics MODE`.
enum class AnalyticsMode {
    On,                  // "on": initialisation and the consent check succeed (the default)
    FailInitialization,  // "fail-init": initialisation fails (FailureKind::Initialization)
    FailConsentCheck,    // "fail-consent": the consent check fails (FailureKind::ConsentCheck)
};

// Settings of an AnalyticsBackend, with the defaults used by the game.
struct AnalyticsSettings {
    AnalyticsMode mode = AnalyticsMode::On;
    // Folder of the event queue file; created when missing. Empty means the working directory.
    std::filesystem::path dataDirectory;
    // The event queue, one JSON object per line, inside dataDirectory.
    std::string eventFileName = "analytics-events.jsonl";
    // Bytes the event queue file may hold; past it the oldest lines go (see EventFile).
    std::size_t capBytes = 256 * 1024;
    // Events kept in memory until initialisation completes; past it the oldest are dropped.
    std::size_t maxPendingEvents = 1000;
    double initializeDelaySeconds = 0.2;    // seconds from Initialize to its completion
    double consentCheckDelaySeconds = 0.1;  // seconds from the consent check to its answer
    // What the consent check answers: identifiers of the consents the player's region requires.
    std::vector<std::string> requiredConsents;
    // Receives one line per problem (a damaged queue file, an unwritable folder...), on the main
    // thread from inside MainThreadQueue::Drain(). Empty writes the line to stderr.
    std::function<void(const std::string&)> onDiagnostic;
    // Whether events are written on a thread of their own, or on the thread that waits for them
    // in WaitIdle (deterministic runs: see WorkerThread).
    bool workerThread = true;
};

// Reads the `--analytics` flag's value ("on", "fail-init" or "fail-consent") into `mode`. Returns
// an empty string on success; otherwise one line naming the flag and the bad value, and `mode` is
// left unchanged. Never throws.
[[nodiscard]] std::string ParseAnalyticsMode(std::string_view text, AnalyticsMode& mode);

}  // namespace sdk::analytics
