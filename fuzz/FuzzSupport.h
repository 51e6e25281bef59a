#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The bytes of one fuzz input as text.
inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A fresh folder for one fuzz run's files, in memory when the machine has a memory file system
// (a save flushes to the disk, which would slow every input down to the disk's pace). Never
// removed: the run ends with the process.
std::string ScratchFolder(const std::string& name);

// Keeps the engine's log off the console: the readers report every refused input there.
void QuietLog();

}  // namespace fuzz
