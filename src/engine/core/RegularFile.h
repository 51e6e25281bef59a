#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Reads the files the game is given (levels, data, saves, input files, sounds, fonts) without
// ever throwing or waiting: only regular files are opened, so a folder, a pipe, a device or a
// socket standing where a file should be is refused with one message instead of hanging the
// game or being read as garbage. Every message starts with the path as it was given. Any thread.
class RegularFile {
public:
    // The largest file read, in bytes. A level or a save is a few kilobytes and the largest
    // sound a few hundred; anything past this is not one of ours.
    static constexpr size_t kMaxBytes = 64u << 20;

    enum class Outcome {
        Read,     // `bytes` holds the whole file
        Missing,  // nothing at the path (or a folder on the way is missing)
        Refused,  // something is there but cannot be read as a file; `error` says why
    };

    // Reads the whole of `path` into `bytes`. On Missing and Refused `bytes` is left empty and
    // `error` holds "PATH: why".
    static Outcome Read(const std::string& path, std::string& bytes, std::string& error);
    // Reads at most `most` bytes from the start of `path` into `bytes` and the whole file's size
    // into `size` (a sound's header, without its samples). Outcomes and errors as Read.
    static Outcome ReadStart(const std::string& path, size_t most, std::string& bytes, size_t& size,
                             std::string& error);

    // What stands at `path`, following symbolic links; never throws. Unreachable: the path
    // cannot be looked at (a name too long, no permission on a folder on the way).
    enum class Kind { Missing, Regular, Folder, Other, Unreachable };
    // When `why` is given and the kind is not Regular, it gets "PATH: why".
    static Kind KindOf(const std::string& path, std::string* why = nullptr);
};

}  // namespace engine
