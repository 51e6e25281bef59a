#include "engine/core/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

std::string Because(const std::string& path, const std::string& why) {
    return path + ": " + why;
}

RegularFile::Kind KindOfMode(mode_t mode) {
    if (S_ISREG(mode))
        return RegularFile::Kind::Regular;
    if (S_ISDIR(mode))
        return RegularFile::Kind::Folder;
    return RegularFile::Kind::Other;
}

std::string KindProblem(RegularFile::Kind kind) {
    switch (kind) {
        case RegularFile::Kind::Missing:
            return "no such file";
        case RegularFile::Kind::Folder:
            return "is a folder, not a file";
        case RegularFile::Kind::Other:
            return "is not a regular file (a pipe, a device or a socket)";
        case RegularFile::Kind::Regular:
        case RegularFile::Kind::Unreachable:
            break;
    }
    return "cannot be read";
}

// read(2), tried again when a signal cuts it short: the count read, 0 at the end, -1 on an error
// (in errno).
ssize_t ReadSome(int descriptor, char* into, size_t most) {
    ssize_t count;
    do
        count = ::read(descriptor, into, most);
    while (count < 0 && errno == EINTR);
    return count;
}

bool IsMissing(int error) {
    return error == ENOENT || error == ENOTDIR;
}

}  // namespace

RegularFile::Kind RegularFile::KindOf(const std::string& path, std::string* why) {
    struct stat info {};
    Kind kind = Kind::Regular;
    int error = 0;
    if (path.empty()) {
        kind = Kind::Missing;
    } else if (::stat(path.c_str(), &info) != 0) {
        error = errno;
        kind = IsMissing(error) ? Kind::Missing : Kind::Unreachable;
    } else {
        kind = KindOfMode(info.st_mode);
    }
    if (why && kind != Kind::Regular)
        *why = Because(path, kind == Kind::Unreachable ? std::strerror(error) : KindProblem(kind));
    return kind;
}

RegularFile::Outcome RegularFile::Read(const std::string& path, std::string& bytes,
                                       std::string& error) {
    size_t size = 0;
    return ReadStart(path, kMaxBytes, bytes, size, error);
}

RegularFile::Outcome RegularFile::ReadStart(const std::string& path, size_t most,
                                            std::string& bytes, size_t& size, std::string& error) {
    bytes.clear();
    size = 0;
    if (path.empty()) {
        error = "(no file name): no such file";
        return Outcome::Missing;
    }
    // O_NONBLOCK: opening a pipe for reading would otherwise wait for a writer for ever. The
    // kind is checked on the open descriptor, so nothing can be swapped in between.
    int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        int openError = errno;
        error = Because(path, IsMissing(openError) ? KindProblem(Kind::Missing)
                                                   : "cannot open the file: " +
                                                         std::string(std::strerror(openError)));
        return IsMissing(openError) ? Outcome::Missing : Outcome::Refused;
    }
    auto refuse = [&](const std::string& why) {
        ::close(descriptor);
        bytes.clear();
        size = 0;
        error = Because(path, why);
        return Outcome::Refused;
    };
    struct stat info {};
    if (::fstat(descriptor, &info) != 0)
        return refuse("cannot look at the file: " + std::string(std::strerror(errno)));
    if (Kind kind = KindOfMode(info.st_mode); kind != Kind::Regular)
        return refuse(KindProblem(kind));
    if (static_cast<unsigned long long>(info.st_size) > kMaxBytes)
        return refuse("larger than " + std::to_string(kMaxBytes >> 20) + " MiB");
    size = static_cast<size_t>(info.st_size);
    const size_t limit = std::min(most, kMaxBytes);
    // Read straight into the string, sized by the file; a file that grows while it is read is
    // cut off at the limit, not read for ever, and one that shrinks ends where it ends.
    bytes.resize(std::min(size, limit));
    size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            // All the size said is read: that is the file as it was when it was opened. (The
            // game's own files are replaced whole by a rename, never grown in place.)
            if (filled >= limit || (filled > 0 && filled == size))
                break;
            // A file that says it is empty may not be (a file the system makes up as it is
            // read): asked with a small read, so the string is grown (and zeroed) only for one
            // that really holds more.
            char more[512];
            ssize_t count = ReadSome(descriptor, more, std::min(sizeof more, limit - filled));
            if (count < 0)
                return refuse("reading failed: " + std::string(std::strerror(errno)));
            if (count == 0)
                break;
            bytes.append(more, static_cast<size_t>(count));
            filled += static_cast<size_t>(count);
            if (filled < limit)
                bytes.resize(std::min(limit, filled + (size_t{1} << 16)));
            continue;
        }
        ssize_t count = ReadSome(descriptor, bytes.data() + filled, bytes.size() - filled);
        if (count < 0)
            return refuse("reading failed: " + std::string(std::strerror(errno)));
        if (count == 0)
            break;
        filled += static_cast<size_t>(count);
    }
    if (most >= kMaxBytes && filled >= kMaxBytes) {
        // Past the limit unless the file ends exactly at it.
        char extra = 0;
        if (ReadSome(descriptor, &extra, 1) > 0)
            return refuse("larger than " + std::to_string(kMaxBytes >> 20) + " MiB");
    }
    bytes.resize(filled);
    size = std::max(size, filled);
    ::close(descriptor);
    return Outcome::Read;
}

}  // namespace engine
