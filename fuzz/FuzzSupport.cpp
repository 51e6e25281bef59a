/*
 * Gives fuzz runs a uniquely named scratch folder and turns off the engine's console log.
 */
#include "FuzzSupport.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"

namespace fuzz {

std::string ScratchFolder(const std::string& name) {
    std::error_code error;
    std::string base = std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/quarterturn-" + name + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // mkdtemp replaces the X's in place, so it needs a writable buffer ending in a null.
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        std::abort();
    return buffer.data();
}

void QuietLog() {
    engine::Log::SetConsoleEnabled(false);
}

}  // namespace fuzz
