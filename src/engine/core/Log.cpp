/*
 * Fans each log line out to the console, an optional file and the attached sinks, all from one
 * shared state behind one mutex. Info and Error both end in Write, which holds that mutex for the
 * whole line, so lines from different threads do not interleave there. LogCapture builds on the
 * same calls: it registers a sink, mutes the console, and undoes both when destroyed.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>

#include "engine/core/Assert.h"

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    // Ids only count up, so removing an old id cannot hit a newer sink, and the map's id order is
    // the order of attachment.
    int nextId = 1;
    bool console = true;
    // Made by the first SetFile: a run that keeps no log file never builds a stream (and its
    // locale).
    std::unique_ptr<std::ofstream> file;
    bool fileFrameNumbers = false;
    // Written by the main thread once a frame, read by whichever thread logs.
    std::atomic<int64_t> frame{0};
};

// Set while this thread writes a line, to catch a sink that logs (it would take the lock twice).
thread_local bool tWriting = false;

LogState& State() {
    // Built on the first call, so code that logs during static initialisation still finds a ready
    // state.
    static LogState state;
    return state;
}

}  // namespace

void Log::Info(std::string_view line) {
    Write(LogChannel::Info, line);
}

void Log::Error(std::string_view line) {
    Write(LogChannel::Error, line);
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    int id = state.nextId++;
    state.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.erase(id);
}

void Log::SetConsoleEnabled(bool enabled) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.console = enabled;
}

bool Log::SetFile(const std::string& path, bool withFrameNumbers) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.fileFrameNumbers = withFrameNumbers;
    // The old stream is closed before the new one opens, which matters when both name the same
    // path, since opening truncates.
    state.file.reset();
    if (path.empty())
        return true;
    state.file = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc);
    return state.file->is_open();
}

void Log::SetFrameNumber(int64_t frame) {
    // Relaxed order is enough because the number stands alone: no other data is published through
    // it.
    State().frame.store(frame, std::memory_order_relaxed);
}

void Log::Write(LogChannel channel, std::string_view line) {
    // Tested before locking: a sink that logs would otherwise block on the mutex its own thread
    // holds and never reach the check.
    QT_ASSERT(!tWriting, "a log sink wrote to the log");
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    tWriting = true;
    // Resets the flag even when a sink throws; declared after the lock, it runs before the mutex
    // is released.
    struct Done {
        ~Done() { tWriting = false; }
    } done;
    if (state.console) {
        std::FILE* out = channel == LogChannel::Info ? stdout : stderr;
        std::fwrite(line.data(), 1, line.size(), out);
        std::fputc('\n', out);
    }
    if (state.file && state.file->is_open()) {
        std::ofstream& file = *state.file;
        if (state.fileFrameNumbers)
            file << "[frame " << state.frame.load(std::memory_order_relaxed) << "] ";
        file << line << '\n';
        file.flush();
    }
    for (auto& [id, sink] : state.sinks)
        sink(channel, line);
}

LogCapture::LogCapture() {
    {
        // The inner scope frees the mutex before SetConsoleEnabled and AddSink, which lock it
        // again.
        LogState& state = State();
        std::lock_guard lock(state.mutex);
        consoleWasEnabled_ = state.console;
    }
    Log::SetConsoleEnabled(false);
    sinkId_ = Log::AddSink([this](LogChannel channel, std::string_view line) {
        std::lock_guard lock(mutex_);
        lines_.push_back({channel, std::string(line)});
    });
}

LogCapture::~LogCapture() {
    // RemoveSink waits for a line being written, so once it returns no thread can call the lambda
    // that holds `this`.
    Log::RemoveSink(sinkId_);
    Log::SetConsoleEnabled(consoleWasEnabled_);
}

std::vector<std::string> LogCapture::InfoLines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> result;
    for (const Line& line : lines_)
        if (line.channel == LogChannel::Info)
            result.push_back(line.text);
    return result;
}

std::vector<std::string> LogCapture::ErrorLines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> result;
    for (const Line& line : lines_)
        if (line.channel == LogChannel::Error)
            result.push_back(line.text);
    return result;
}

std::vector<std::string> LogCapture::AllLines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> result;
    for (const Line& line : lines_)
        result.push_back(line.text);
    return result;
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const Line& line : lines_)
        if (line.text.find(text) != std::string::npos)
            return true;
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine
