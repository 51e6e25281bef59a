#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace sdk::analytics {

// The durable event queue on disk: a JSON Lines file, one event object per line, appended and
// flushed line by line so that a crash loses at most the line being written.
//
// Size cap: when an append takes the file past `capBytes`, the oldest lines are dropped until it
// holds at most three quarters of the cap, so trimming happens once per quarter of the cap rather
// than on every append. The trim writes a temporary file beside it and renames it over the queue,
// so a crash during the trim leaves either the old or the new file whole. A line longer than that
// three quarters is refused.
//
// Damage: an unterminated last line (a crash mid-write) is cut off when the file is opened; lines
// that are not event objects are left in place, skipped when reading sequence numbers, and age out
// with the cap. Every problem is reported once, as "<file>:<line>: <what>" or "<file>: <what>".
//
// Owned and used by one thread (the analytics worker).
class EventFile {
public:
    // Receives one line per problem.
    using Report = std::function<void(std::string)>;

    // A queue at `path` (not opened yet). `capBytes` is the size cap in bytes.
    EventFile(std::filesystem::path path, std::size_t capBytes, Report report);
    EventFile(const EventFile&) = delete;
    EventFile& operator=(const EventFile&) = delete;
    // Closes the file.
    ~EventFile();

    // Creates the folder, repairs and scans an existing file, and opens it for appending. A queue
    // with no file yet gets one from its first Append: a run that records nothing leaves nothing.
    // Returns false (after reporting why) when the file cannot be used; later calls try again.
    bool Open();

    // True after a successful Open() until a write fails.
    bool IsOpen() const { return open_; }

    // Appends `line` (one JSON object, without a newline) and flushes it, opening (or creating)
    // the file first when needed. Returns false when the line was not written (reported).
    bool Append(std::string_view line);

    // The highest "seq" among the lines found by the last Open(); 0 when there were none.
    std::int64_t LastSequence() const { return lastSequence_; }

    // The file's size in bytes as this queue knows it.
    std::size_t SizeBytes() const { return sizeBytes_; }

    // Where the queue lives.
    const std::filesystem::path& Path() const { return path_; }

private:
    // Sets `found` to whether there is a file to repair and scan.
    bool RepairAndScan(bool& found);
    // Makes the file the first line goes into.
    bool Create();
    bool Trim(std::size_t keepBytes);
    void Close();
    void ReportOnce(std::string message);

    std::filesystem::path path_;
    std::size_t capBytes_;
    Report report_;
    bool open_ = false;          // scanned and ready to append
    std::FILE* file_ = nullptr;  // null while open with no file yet
    std::size_t sizeBytes_ = 0;
    std::int64_t lastSequence_ = 0;
    std::string lastReport_;  // the same failure is not reported again on every event
};

}  // namespace sdk::analytics
