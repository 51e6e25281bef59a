#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sdk::ads {

// How the local house network answers, chosen on the command line with `--ads MODE`.
enum class AdNetworkMode {
    Fill,      // "fill": every load is filled and every show opens (the default)
    FailLoad,  // "fail-load": every load completes with a "unreachable" AdvertLoadError
    FailOpen,  // "fail-open": loads fill, but every show raises "failed to open"
    Off,       // "off": initialisation completes, and loads answer "nothing to show"
};

// Settings of an AdNetwork, with the defaults used by the game.
struct AdNetworkSettings {
    AdNetworkMode mode = AdNetworkMode::Fill;
    double initializeDelaySeconds = 0.1;  // seconds from Adverts::Initialize to its completion
    double loadDelaySeconds = 0.3;        // seconds from a load request to its answer
    double houseAdSeconds = 3.0;      // seconds a headless house advert stays open (no presenter)
    std::int64_t paidMillionths = 0;  // what each shown house advert reports as earned
    std::string currency = "USD";     // currency of paidMillionths
    // Whether answers are worked out on a thread of their own, or on the thread that waits for
    // them in WaitIdle (deterministic runs: see WorkerThread).
    bool workerThread = true;
};

// Reads the `--ads` flag's value ("fill", "fail-load", "fail-open" or "off") into `mode`. Returns
// an empty string on success; otherwise one line naming the flag and the bad value, and `mode` is
// left unchanged. Never throws.
[[nodiscard]] std::string ParseAdNetworkMode(std::string_view text, AdNetworkMode& mode);

// The flag text of `mode` ("fill"...).
const char* AdNetworkModeName(AdNetworkMode mode);

}  // namespace sdk::ads
