/*
 * Keeps a queue of JSON lines in one file, under a byte cap and repaired on opening. Open scans
 * what is there but does not create a missing file: it then leaves open_ true with file_ null, and
 * the first Append calls Create. Append writes and flushes one line, and once the total passes the
 * cap has Trim rewrite the file with its newest lines. A failed write closes the file, which sends
 * the next Append through the repair again.
 */
#include "sdk/analytics/EventFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <utility>

#include <nlohmann/json.hpp>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace sdk::analytics {

namespace {

// In the browser the data folder lives in memory and the page mirrors it to the browser's lasting
// storage when asked (web/platform.js); elsewhere a flushed line is on the disk already.
void MakeLasting() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.persistData)
            Module.persistData();
    });
#endif
}

// Reads bytes [offset, end) of `path`; returns false when the file cannot be read.
// Through stdio, as the file is written: a stream would build its locale on every launch.
bool ReadFrom(const std::filesystem::path& path, std::size_t offset, std::string& content) {
    content.clear();
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in)
        return false;
    bool read = std::fseek(in, static_cast<long>(offset), SEEK_SET) == 0;
    char buffer[16384];
    while (read) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, in);
        content.append(buffer, got);
        // A short read means either the end of the file or an error, and only ferror tells them
        // apart. A file of exactly 16384 bytes takes a second read, which returns 0.
        if (got < sizeof buffer) {
            read = !std::ferror(in);
            break;
        }
    }
    std::fclose(in);
    return read;
}

}  // namespace

// A cap of 0 is raised to 1. With a cap below 4, capBytes_ / 4 * 3 comes to 0 and Append refuses
// every line.
EventFile::EventFile(std::filesystem::path path, std::size_t capBytes, Report report)
    : path_(std::move(path)),
      capBytes_(std::max<std::size_t>(capBytes, 1)),
      report_(std::move(report)) {}

EventFile::~EventFile() {
    Close();
}

// Clearing open_ along with the handle makes the next Open scan the file afresh instead of
// returning early.
void EventFile::Close() {
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    open_ = false;
}

void EventFile::ReportOnce(std::string message) {
    // Only a repeat of the latest message is held back; two problems that alternate are both
    // reported each time. A successful Open clears the memory, so a problem that returns after a
    // recovery is told again.
    if (message == lastReport_)
        return;
    lastReport_ = message;
    if (report_)
        report_(std::move(message));
}

bool EventFile::Open() {
    if (open_)
        return true;
    std::error_code error;
    std::filesystem::path folder = path_.parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, error);
        if (error) {
            ReportOnce(path_.string() + ": cannot create its folder: " + error.message());
            return false;
        }
    }
    bool found = false;
    if (!RepairAndScan(found))
        return false;
    // Without a file there is nothing to append to yet, so a run that records no event leaves no
    // empty file behind.
    if (found) {
        file_ = std::fopen(path_.c_str(), "ab");
        if (!file_) {
            ReportOnce(path_.string() + ": cannot open for appending: " + std::strerror(errno));
            return false;
        }
    }
    open_ = true;
    lastReport_.clear();
    return true;
}

bool EventFile::Create() {
    // Only a file of this queue's own making is taken as empty: one that another writer made
    // since Open is read like any queue found there, so its lines and sequence are kept.
    int descriptor =
        ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0666);
    if (descriptor < 0 && errno == EEXIST) {
        // Open returns at once while open_ is set, so the queue is closed first to force a real
        // scan of the file that appeared.
        Close();
        if (!Open())
            return false;
        if (file_)
            return true;
        // Open succeeded but found nothing, so the file vanished again in between. Setting errno
        // gives the report below a fitting cause.
        errno = ENOENT;
    }
    if (descriptor >= 0) {
        file_ = ::fdopen(descriptor, "ab");
        if (file_)
            return true;
        ::close(descriptor);
    }
    ReportOnce(path_.string() + ": cannot create: " + std::strerror(errno));
    return false;
}

bool EventFile::RepairAndScan(bool& found) {
    sizeBytes_ = 0;
    lastSequence_ = 0;
    found = false;
    std::error_code error;
    std::filesystem::file_status status = std::filesystem::status(path_, error);
    // Tested before `error`, which can be set for a missing file too. A missing file is a success
    // with `found` false, not a failure.
    if (status.type() == std::filesystem::file_type::not_found)
        return true;
    found = true;
    if (error || status.type() != std::filesystem::file_type::regular) {
        ReportOnce(path_.string() + ": not a regular file; events cannot be queued");
        return false;
    }
    std::uintmax_t size = std::filesystem::file_size(path_, error);
    if (error) {
        ReportOnce(path_.string() + ": cannot read its size: " + error.message());
        return false;
    }
    // A file over the cap (from an older build or a bigger cap) is cut down before it is read,
    // so opening never reads more than the cap.
    if (size > capBytes_ && !Trim(capBytes_ / 4 * 3))
        return false;

    std::string content;
    if (!ReadFrom(path_, 0, content)) {
        ReportOnce(path_.string() + ": cannot read: " + std::strerror(errno));
        return false;
    }
    if (!content.empty() && content.back() != '\n') {
        std::size_t lastNewline = content.rfind('\n');
        std::size_t keep = lastNewline == std::string::npos ? 0 : lastNewline + 1;
        std::size_t lineNumber =
            static_cast<std::size_t>(std::count(content.begin(), content.begin() + keep, '\n')) + 1;
        std::filesystem::resize_file(path_, keep, error);
        if (error) {
            ReportOnce(path_.string() +
                       ": cannot cut its unterminated last line: " + error.message());
            return false;
        }
        content.resize(keep);
        ReportOnce(path_.string() + ":" + std::to_string(lineNumber) +
                   ": unterminated last line dropped (the game stopped while writing it)");
    }

    std::size_t lineNumber = 0;
    std::size_t damaged = 0;
    std::size_t firstDamaged = 0;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = std::min(content.find('\n', start), content.size());
        std::string_view line(content.data() + start, end - start);
        start = end + 1;
        ++lineNumber;
        // With exceptions off, a line that does not parse gives a discarded value, which is not an
        // object, so it counts as damaged like an object without an integer "seq". An empty line
        // counts too.
        nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_object() && event.contains("seq") && event["seq"].is_number_integer()) {
            // The highest number wins rather than the last: 7 followed by 5 leaves 7.
            lastSequence_ = std::max(lastSequence_, event["seq"].get<std::int64_t>());
        } else {
            if (damaged++ == 0)
                firstDamaged = lineNumber;
        }
    }
    if (damaged > 0) {
        std::string message = path_.string() + ":" + std::to_string(firstDamaged) +
                              ": damaged event line, left in place and skipped";
        if (damaged > 1)
            message += " (" + std::to_string(damaged) + " damaged lines in all)";
        ReportOnce(std::move(message));
    }
    sizeBytes_ = content.size();
    return true;
}

bool EventFile::Append(std::string_view line) {
    // The default cap of 262144 bytes gives 196608 here. Trimming to three quarters leaves room
    // for many appends before the next rewrite. A line longer than this is refused, because a trim
    // would cut it away whole.
    std::size_t keepBytes = capBytes_ / 4 * 3;
    if (line.size() + 1 > keepBytes) {
        ReportOnce(path_.string() + ": an event of " + std::to_string(line.size() + 1) +
                   " bytes was dropped: the queue keeps at most " + std::to_string(keepBytes));
        return false;
    }
    if (!Open() || (!file_ && !Create()))
        return false;
    // Flushed line by line, so an accepted event no longer sits in this process's buffer. A
    // failure in any of the three steps counts as a failed write.
    bool written = std::fwrite(line.data(), 1, line.size(), file_) == line.size() &&
                   std::fputc('\n', file_) != EOF && std::fflush(file_) == 0;
    if (!written) {
        ReportOnce(path_.string() + ": write failed: " + std::strerror(errno));
        // Reopening repairs whatever part of the line reached the disk.
        Close();
        return false;
    }
    sizeBytes_ += line.size() + 1;
    if (sizeBytes_ > capBytes_) {
        // Trim replaces the file by a rename; a handle kept open would go on appending to the
        // replaced file, and those lines would be lost.
        Close();
        if (!Trim(keepBytes)) {
            MakeLasting();
            return true;  // the line is written; the next append tries again
        }
        file_ = std::fopen(path_.c_str(), "ab");
        // If reopening fails, the queue counts as closed and the next Append starts again from
        // Open.
        open_ = file_ != nullptr;
        if (!file_)
            ReportOnce(path_.string() + ": cannot reopen after trimming");
    }
    MakeLasting();
    return true;
}

bool EventFile::Trim(std::size_t keepBytes) {
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(path_, error);
    if (error) {
        ReportOnce(path_.string() + ": cannot trim: " + error.message());
        return false;
    }
    // For a file of 300 bytes and keepBytes of 225, reading starts at byte 75. Everything up to
    // and including the first newline found is then dropped, which leaves at most 224 bytes.
    std::size_t offset = size > keepBytes ? static_cast<std::size_t>(size - keepBytes) : 0;
    std::string tail;
    if (!ReadFrom(path_, offset, tail)) {
        ReportOnce(path_.string() + ": cannot read to trim: " + std::strerror(errno));
        return false;
    }
    // Starting mid-line: the first, partial line goes with the older ones.
    if (offset > 0) {
        std::size_t firstNewline = tail.find('\n');
        tail.erase(0, firstNewline == std::string::npos ? tail.size() : firstNewline + 1);
    }
    // The tail goes to a neighbouring file that is then renamed over the queue, so a stop midway
    // leaves the old queue in place rather than a half-written one. Being in the same folder keeps
    // the rename within one file system.
    std::filesystem::path temporary = path_;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
        out.flush();
        if (!out) {
            ReportOnce(temporary.string() + ": cannot write the trimmed queue");
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, path_, error);
    if (error) {
        ReportOnce(path_.string() + ": cannot replace with the trimmed queue: " + error.message());
        std::filesystem::remove(temporary, error);
        return false;
    }
    sizeBytes_ = tail.size();
    return true;
}

}  // namespace sdk::analytics
