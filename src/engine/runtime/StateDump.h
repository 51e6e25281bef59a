#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Engine;

// A snapshot of the running game for comparisons between runs: frame and time, the active scene,
// and every object in scene order with its path, active flag, world position, world rotation as
// Euler degrees, parent path, and each component's registered fields plus what it adds itself.
// The text form is stable: the same state always prints the same bytes.
nlohmann::json DumpState(Engine& engine);
std::string DumpStateText(Engine& engine);

}  // namespace engine
