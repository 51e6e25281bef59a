#pragma once

#include <cstdint>
#include <string>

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
// "data/globals" (assets/data/globals.json; a missing or bad file logs one error and leaves the
// store empty), and SaveProfiles. Registers the toolkit's types first when that has not been done.
// Installing again into the same engine keeps the variables and only applies the new options.
// Main thread, after the engine is made and before its first frame.
void Install(engine::Engine& engine, const ToolkitOptions& options = {});

}  // namespace toolkit
