#include "app/TemporaryFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace app {
namespace {

// Where the system keeps temporary files, as the environment says, without asking the file
// system: mkdtemp finds out whether it is there.
std::string SystemTemporaryFolder() {
    for (const char* name : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) {
        const char* value = std::getenv(name);
        if (!value || !*value)
            continue;
        std::string folder = value;
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        return folder;
    }
    return "/tmp";
}

// mkdtemp on "<base>/<prefix>-XXXXXX": the folder made, or empty with errno set.
std::string MakeUnder(const std::string& base, const std::string& prefix) {
    std::string pattern = base + (base == "/" ? "" : "/") + prefix + "-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data()))
        return {};
    return name.data();
}

std::string Why(const std::string& path, int error) {
    return path + ": " + std::strerror(error);
}

// Empties the folder open at `folder` (which this closes): files and links are unlinked,
// folders emptied the same way and removed. The first failure is kept in `failure`; the walk
// goes on, so that as little as possible is left.
void Empty(int folder, const std::string& path, std::string& failure) {
    DIR* listing = ::fdopendir(folder);
    if (!listing) {
        if (failure.empty())
            failure = Why(path, errno);
        ::close(folder);
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        // A folder is told by its entry where the file system says; otherwise unlinking it
        // says so (EISDIR on Linux, EPERM elsewhere).
        if (entry->d_type != DT_DIR && ::unlinkat(folder, name, 0) == 0)
            continue;
        if (entry->d_type != DT_DIR && errno != EISDIR && errno != EPERM) {
            if (failure.empty())
                failure = Why(path + "/" + name, errno);
            continue;
        }
        const std::string inner = path + "/" + name;
        int descriptor = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor < 0) {
            if (failure.empty())
                failure = Why(inner, errno);
            continue;
        }
        Empty(descriptor, inner, failure);
        if (::unlinkat(folder, name, AT_REMOVEDIR) != 0 && failure.empty())
            failure = Why(inner, errno);
    }
    ::closedir(listing);
}

}  // namespace

TemporaryFolder::~TemporaryFolder() {
    if (engine::Status status = Remove(); !status)
        std::fprintf(stderr, "quarterturn: cannot remove a temporary folder: %s\n",
                     status.Message().c_str());
}

engine::Status TemporaryFolder::Make(const std::string& prefix) {
    std::string base = SystemTemporaryFolder();
    std::string made = MakeUnder(base, prefix);
    // A variable naming no folder that can be written is passed over for /tmp.
    if (made.empty() && base != "/tmp" && (errno == ENOENT || errno == ENOTDIR || errno == EACCES))
        made = MakeUnder(base = "/tmp", prefix);
    if (made.empty())
        return engine::Status::Error(base + "/" + prefix + "-XXXXXX" +
                                     ": cannot make a temporary folder: " + std::strerror(errno));
    path_ = std::move(made);
    return {};
}

engine::Status TemporaryFolder::Remove() {
    if (path_.empty())
        return {};
    const std::string path = std::move(path_);
    path_.clear();
    // A run that wrote nothing left the folder as it was made.
    if (::rmdir(path.c_str()) == 0 || errno == ENOENT)
        return {};
    if (errno != ENOTEMPTY && errno != EEXIST)
        return engine::Status::Error(Why(path, errno));
    int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return engine::Status::Error(Why(path, errno));
    std::string failure;
    Empty(folder, path, failure);
    if (::rmdir(path.c_str()) != 0 && failure.empty())
        failure = Why(path, errno);
    if (!failure.empty())
        return engine::Status::Error(failure);
    return {};
}

}  // namespace app
