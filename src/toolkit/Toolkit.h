#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Status.h"

namespace engine {
class Engine;
}

namespace toolkit {

// How the toolkit is set up in an engine.
struct ToolkitOptions {
    // Where save profiles live (the app's --data-dir); empty: the per-user folder of
    // SaveProfiles::DefaultDataDirectory().
    std::string dataDir;
    // The current save profile (the app's --profile).
    int32_t profile = 1;
};

// Adds the toolkit's subsystems to `engine`: GlobalVariables, with the definitions of the asset
// "data/globals" (assets/data/globals.json), and SaveProfiles. Registers the toolkit's types first
// when that has not been done. Installing again into the same engine keeps the variables and only
// applies the new options. Main thread, after the engine is made and before its first frame.
//
// A missing or bad definitions file is returned as the error (file and place) and leaves the
// store empty: a game must not run without its definitions, since its first save would write a
// profile without the player's progress.
engine::Status Install(engine::Engine& engine, const ToolkitOptions& options = {});

}  // namespace toolkit
