#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Which of the two log channels a line went to.
enum class LogChannel { Info, Error };

// The engine's log: an info and an error channel. Each call writes exactly one line, as given,
// with nothing prepended, to every attached sink. Thread-safe; sinks run on the calling thread
// under the log's lock, so a sink must not log itself (asserts).
class Log {
public:
    // Receives every line; `line` has no trailing newline.
    using Sink = std::function<void(LogChannel channel, std::string_view line)>;

    // Writes one line to the info channel.
    static void Info(std::string_view line);
    // Writes one line to the error channel.
    static void Error(std::string_view line);

    // Attaches a sink; returns its id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Whether lines also go to stdout (info) and stderr (error); on by default.
    static void SetConsoleEnabled(bool enabled);
    // Sends every later line to `path` as well (both channels, one line each); empty stops it.
    // With `withFrameNumbers` each file line starts with "[frame N] ", N the frame being run
    // (0 before the first). Returns false when the file cannot be opened.
    static bool SetFile(const std::string& path, bool withFrameNumbers = false);
    // The frame that later lines belong to; the engine sets it as each frame begins.
    static void SetFrameNumber(int64_t frame);

private:
    static void Write(LogChannel channel, std::string_view line);
};

// Collects the lines of both channels while it lives, and keeps them off the console; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> InfoLines() const;
    std::vector<std::string> ErrorLines() const;
    // Every line of both channels in the order written.
    std::vector<std::string> AllLines() const;
    // Whether some line of either channel contains `text`.
    bool Contains(std::string_view text) const;
    void Clear();

private:
    struct Line {
        LogChannel channel;
        std::string text;
    };
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    int sinkId_ = 0;
    bool consoleWasEnabled_ = true;
};

}  // namespace engine
