/*
 * Replaces a file whole by writing a sibling temporary file and renaming it over the target. Write
 * runs open, write, flush, close and rename in that order; after the open, each failure goes
 * through one lambda that closes, deletes the temporary file and fills in the error, so the target
 * is touched only by the rename.
 */
#include "toolkit/save/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "engine/core/SaveStorage.h"

namespace toolkit {
namespace {

std::string Reason() {
    return std::strerror(errno);
}

}  // namespace

// Makes the rename itself durable; a folder that cannot be opened is not worth failing over.
void AtomicFile::FlushFolder(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name such as "save.json" has no parent part; its folder is the current one.
    if (folder.empty())
        folder = ".";
    int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

bool AtomicFile::Write(const std::string& path, std::string_view bytes, std::string& error,
                       const Fault& fault, bool flushFolder, bool durable) {
    const std::string temporary = TemporaryPath(path);
    auto injected = [&](WriteStep step) { return fault && fault(step, path); };
    // `reason` is built by the caller before this runs, so close and unlink cannot change the
    // errno it was read from.
    auto fail = [&](std::string_view step, const std::string& reason, int descriptor) {
        if (descriptor >= 0)
            ::close(descriptor);
        ::unlink(temporary.c_str());
        error = path + ": " + std::string(step) + " failed: " + reason;
        return false;
    };

    if (injected(WriteStep::Open)) {
        error = path + ": opening the temporary file failed: injected fault";
        return false;
    }
    int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        error = path + ": opening the temporary file failed: " + Reason();
        return false;
    }

    size_t length = bytes.size();
    bool writeFault = injected(WriteStep::Write);
    if (writeFault)
        length /= 2;  // a torn write: only part of the bytes reach the file
    size_t written = 0;
    // A write may take fewer bytes than asked, so the loop goes on from `written`.
    while (written < length) {
        ssize_t count = ::write(descriptor, bytes.data() + written, length - written);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return fail("writing", Reason(), descriptor);
        }
        written += static_cast<size_t>(count);
    }
    if (writeFault)
        return fail("writing", "injected fault", descriptor);

    if (injected(WriteStep::Flush))
        return fail("flushing", "injected fault", descriptor);
    // Has to come before the rename, or a power cut could leave the new name on bytes that never
    // reached the disk.
    if (durable && ::fsync(descriptor) != 0)
        return fail("flushing", Reason(), descriptor);
    // Some write errors show up only at close; -1 keeps `fail` from closing the descriptor twice.
    if (::close(descriptor) != 0)
        return fail("flushing", Reason(), -1);

    if (injected(WriteStep::Rename))
        return fail("renaming the temporary file", "injected fault", -1);
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
        return fail("renaming the temporary file", Reason(), -1);
    if (flushFolder && durable) {
        FlushFolder(path);
        engine::SaveStorage::Persist();
    }
    return true;
}

}  // namespace toolkit
