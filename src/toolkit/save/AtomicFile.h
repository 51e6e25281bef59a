#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace toolkit {

// The steps of a safe file write, in the order they happen.
enum class WriteStep { Open, Write, Flush, Rename };

// Writes whole files so that a crash or an I/O failure at any moment leaves either the old
// content or the new one, never a mix: the bytes go to "<path>.tmp", are flushed to the disk
// (fsync) and the temporary file is renamed over `path`, and the folder is flushed so that the
// rename lasts. POSIX file calls; any thread, but two
// writers of one path at once are not supported.
class AtomicFile {
public:
    // Asked before each step with the file being written; returning true makes that step fail as
    // an I/O error would (a failed Write leaves half the bytes in the temporary file). For tests.
    using Fault = std::function<bool(WriteStep step, const std::string& path)>;

    // Replaces `path` with `bytes`. Returns false and sets `error` (naming the file and the step)
    // when a step fails; `path` then still holds its old content.
    // With `flushFolder` false the rename is not yet made durable: the caller writing several
    // files of one folder flushes it once, with FlushFolder, after the last. With `durable` false
    // nothing is flushed to the disk (a folder thrown away when the program ends): the write and
    // the rename stay atomic for readers, and no time is spent waiting for the disk.
    static bool Write(const std::string& path, std::string_view bytes, std::string& error,
                      const Fault& fault = {}, bool flushFolder = true, bool durable = true);
    // Makes the renames into the folder of `path` durable (fsync of the folder).
    static void FlushFolder(const std::string& path);

    // The temporary file Write uses for `path`.
    static std::string TemporaryPath(const std::string& path) { return path + ".tmp"; }
};

}  // namespace toolkit
