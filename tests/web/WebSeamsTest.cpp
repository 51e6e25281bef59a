// The pieces only the browser build has, run under node by scripts/web-test: the services' worker
// on the main thread, and the floating-point conversions added to emscripten's C++ library. Prints
// one line per check and "N passed, N failed"; the exit code is the number of failures.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <emscripten.h>
#include <string>
#include <system_error>
#include <vector>

#include "sdk/WorkerThread.h"

namespace {

// Four groups of checks run straight through from main, and a fifth is only set up there and
// finishes later from the event loop. The first two convert floats to text and back with to_chars
// and from_chars; the rest drive sdk::WorkerThread through WaitIdle, Shutdown and its timer. Each
// result goes through Check, which prints it and adds to one of these two shared counters. The
// timer group has to start last, because its final task prints the totals and ends the process
// with the failure count.
int passed = 0;
int failed = 0;

void Check(bool ok, const std::string& what, const std::string& detail = "") {
    // The conditional yields the chosen counter itself, not a copy, so the increment lands on it.
    ++(ok ? passed : failed);
    std::printf("%s %s%s\n", ok ? "ok  " : "FAIL", what.c_str(),
                ok || detail.empty() ? "" : (" (" + detail + ")").c_str());
}

std::string Joined(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries)
        text += (text.empty() ? "" : ", ") + entry;
    return text;
}

void FloatsReadBackFromTheirShortestText() {
    struct Case {
        float value;
        const char* text;
    };
    // A null text means only the round trip is checked, as for the largest finite and the smallest
    // normal float.
    const Case cases[] = {{3.0f, "3"},
                          {0.1f, "0.1"},
                          {-2.5f, "-2.5"},
                          {1e-7f, "1e-07"},
                          {0.0f, "0"},
                          {16777216.0f, "16777216"},
                          {3.4028235e38f, nullptr},
                          {1.1754944e-38f, nullptr}};
    bool ok = true;
    std::string detail;
    for (const Case& c : cases) {
        char buffer[32];
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, c.value);
        // to_chars writes no terminating zero, so the text is cut at the returned end.
        std::string text(buffer, end);
        float back = 0.0f;
        auto read = std::from_chars(text.data(), text.data() + text.size(), back);
        // Reading must use up every character and give exactly the same float; a tolerance would
        // hide a lost digit.
        bool same = error == std::errc() && read.ec == std::errc() &&
                    read.ptr == text.data() + text.size() && back == c.value &&
                    (!c.text || text == c.text);
        if (!same)
            detail += (detail.empty() ? "" : "; ") + text;
        ok = ok && same;
    }
    Check(ok, "floats are written as the shortest text that reads back the same", detail);

    // "0.125" needs five characters, so two bytes cannot hold it.
    char small[2];
    Check(std::to_chars(small, small + sizeof small, 0.125f).ec == std::errc::value_too_large,
          "a float that does not fit the buffer is refused");
}

void ReadingRefusesWhatFromCharsRefuses() {
    struct Case {
        const char* text;
        std::errc error;
        size_t used;
    };
    // `used` is how far the returned pointer moved: "1.5x" stops before the x after 3 characters,
    // while "1e999" is a well-formed number and is consumed whole although no float can hold it.
    const Case cases[] = {{"", std::errc::invalid_argument, 0},
                          {" 1", std::errc::invalid_argument, 0},
                          {"+1", std::errc::invalid_argument, 0},
                          {"abc", std::errc::invalid_argument, 0},
                          {"1.5x", std::errc(), 3},
                          {"-0.25", std::errc(), 5},
                          {"1e999", std::errc::result_out_of_range, 5}};
    for (const Case& c : cases) {
        std::string text = c.text;
        // On either error from_chars must leave the value alone, so this 7 has to survive.
        float value = 7.0f;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        bool ok = error == c.error && static_cast<size_t>(end - text.data()) == c.used &&
                  (error == std::errc() || value == 7.0f);
        Check(ok, "from_chars(\"" + text + "\") reads as the standard says",
              "stopped after " + std::to_string(end - text.data()) + " characters");
    }
}

void WaitIdleRunsEverythingInDueOrder() {
    sdk::WorkerThread worker;
    std::vector<std::string> log;
    // Scheduled first but due last, so an order that merely followed the calls would fail the
    // check.
    worker.Schedule(0.5, [&] { log.push_back("later"); });
    worker.Schedule(0.0, [&] {
        log.push_back("now 1");
        // Scheduled while "now 1" runs, which is after "now 2" was queued, so it must come behind
        // "now 2" and not directly follow its parent.
        worker.Schedule(0.0, [&] { log.push_back("scheduled by now 1"); });
    });
    worker.Schedule(0.0, [&] { log.push_back("now 2"); });
    Check(log.empty(), "scheduling runs nothing at once");
    worker.WaitIdle();
    Check(Joined(log) == "now 1, now 2, scheduled by now 1, later",
          "waiting runs every task by due time, ties in scheduling order", Joined(log));
}

void ShutdownDropsLaterTasks() {
    sdk::WorkerThread worker;
    std::vector<std::string> log;
    // Far enough ahead that it shows up in the log only if shutting down ran it or the later wait
    // sat it out.
    worker.Schedule(3600.0, [&] { log.push_back("in an hour"); });
    worker.Schedule(0.0, [&] { log.push_back("due"); });
    worker.Shutdown();
    // A task handed over after shutdown must be dropped, and neither WaitIdle nor a second
    // Shutdown may bring it back.
    worker.Schedule(0.0, [&] { log.push_back("after shutdown"); });
    worker.WaitIdle();
    worker.Shutdown();
    Check(Joined(log) == "due", "shutting down runs what is due and drops the rest", Joined(log));
}

// The timer path: the tasks run from the browser's event loop once main() has returned to it.
struct TimerRun {
    // The run lives on the heap because its tasks fire after StartTimerRun has returned; Finish
    // deletes it.
    sdk::WorkerThread worker;
    std::vector<std::string> log;
};

void Finish(TimerRun* run) {
    Check(Joined(run->log) == "first, second, third, scheduled by second",
          "the worker's timer runs the tasks between frames, in due order", Joined(run->log));
    delete run;
    std::printf("%d passed, %d failed\n", passed, failed);
    // The runtime was deliberately kept alive when main ended, so the process has to be ended
    // explicitly, with the failure count as exit code.
    emscripten_force_exit(failed);
}

void StartTimerRun() {
    auto* run = new TimerRun();
    // Queued out of due order on purpose: 0.03, 0 and 0.01 seconds must run as first, second,
    // third. The nested task is due at about 0.01 + 0.03 = 0.04, just after "third".
    run->worker.Schedule(0.03, [run] { run->log.push_back("third"); });
    run->worker.Schedule(0.0, [run] { run->log.push_back("first"); });
    run->worker.Schedule(0.01, [run] {
        run->log.push_back("second");
        run->worker.Schedule(0.03, [run] { run->log.push_back("scheduled by second"); });
    });
    // Due well after the nested task's 0.04 seconds, so the log is complete when it is compared.
    run->worker.Schedule(0.2, [run] { Finish(run); });
    Check(run->log.empty(), "nothing runs before the page's event loop gets the thread back");
}

}  // namespace

int main() {
    FloatsReadBackFromTheirShortestText();
    ReadingRefusesWhatFromCharsRefuses();
    WaitIdleRunsEverythingInDueOrder();
    ShutdownDropsLaterTasks();
    StartTimerRun();
    // Ends main but keeps the runtime, so the worker's timer can still fire; Finish does the real
    // exit.
    emscripten_exit_with_live_runtime();
}
