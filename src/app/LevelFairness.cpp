/*
 * Tests whether a level's recorded solution still works on other screen shapes and with slightly
 * mistimed taps. Plan turns one solution into a list of runs: the unchanged events on each shape,
 * then each tap shifted early and late on the first shape. Replay plays such a list and returns
 * outcomes in the same order. Where fork is available it spreads the runs over child processes
 * that send results back through pipes as lines of JSON; otherwise, or when the workers cannot all
 * be started, it plays them one by one in this process.
 */
#include "app/LevelFairness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <thread>

#include "app/TemporaryFolder.h"
#include "engine/input/InputScript.h"

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <sys/wait.h>
#include <unistd.h>
#define QT_REPLAY_PROCESSES 1
#endif

namespace app {
namespace {

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

std::string ShapeLabel(const LevelFairness::Shape& shape) {
    return "at " + shape.name + " (" + std::to_string(shape.width) + "x" +
           std::to_string(shape.height) + ")";
}

// The sign becomes a word: -0.3 reads "0.3 s early" and 0.1 reads "0.1 s late".
std::string ShiftLabel(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s %s", std::abs(seconds),
                  seconds < 0.0 ? "early" : "late");
    return text;
}

std::string TapTarget(const nlohmann::json& press) {
    if (press.contains("target") && press["target"].is_string())
        return press["target"].get<std::string>();
    if (press.contains("screen") && press["screen"].is_array() && press["screen"].size() == 2) {
        char text[64];
        std::snprintf(text, sizeof text, "screen (%.2f, %.2f)", press["screen"][0].get<double>(),
                      press["screen"][1].get<double>());
        return text;
    }
    return "nothing";
}

// The events in the order they fire: by time, then as written.
std::vector<size_t> FiringOrder(const nlohmann::json& events) {
    // Indices are sorted instead of the events, so callers can still address the original array.
    // Times 0.5, 0.2, 0.5 give the order 1, 0, 2.
    std::vector<size_t> order(events.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return events[a].value("time", 0.0) < events[b].value("time", 0.0);
    });
    return order;
}

// Replays one run in a data folder of its own, so no two replays share a profile.
LevelReplay ReplayRun(const std::string& assetsDir, const LevelFairness::Run& run) {
    // Returned when the replay cannot even begin; only the scene and the problem are filled in.
    LevelReplay failed;
    failed.scene = run.scene;
    engine::InputScript script;
    std::string shownAs = run.solutionShownAs.empty() ? "assets/solutions/" + run.scene + ".json"
                                                      : run.solutionShownAs;
    if (engine::Status status = engine::InputScript::LoadJson(run.events, shownAs, script);
        !status) {
        failed.problem = status.Message();
        return failed;
    }
    // Lives until ReplayLevel has returned, so the folder is there for the whole replay.
    TemporaryFolder dataDir;
    if (engine::Status status = dataDir.Make("quarterturn-replay"); !status) {
        failed.problem = status.Message();
        return failed;
    }
    ReplayOptions options;
    options.screenWidth = run.shape.width;
    options.screenHeight = run.shape.height;
    options.checkControls = run.checkControls;
    options.sceneFile = run.sceneFile;
    return ReplayLevel(assetsDir, dataDir.Path(), run.scene, script, options);
}

#ifdef QT_REPLAY_PROCESSES

// These keys must match the ones ReplayInWorkers reads. The scene is left out because Replay has
// already filled it in on the parent's side.
nlohmann::json ToJson(size_t index, const LevelReplay& replay) {
    return {{"run", index},
            {"reached", replay.reachedGoal},
            {"seconds", replay.seconds},
            {"problem", replay.problem},
            {"taps", replay.taps}};
}

// One worker process: replays runs first, first + step, ... and writes each outcome to `out`
// as a line of JSON. Never returns.
[[noreturn]] void Work(const std::string& assetsDir, const std::vector<LevelFairness::Run>& runs,
                       size_t first, size_t step, int out) {
    // Striding shares the runs out without any talk between workers: with 3 workers and 8 runs,
    // worker 1 takes 1, 4 and 7.
    for (size_t index = first; index < runs.size(); index += step) {
        std::string line = ToJson(index, ReplayRun(assetsDir, runs[index])).dump() + "\n";
        // A pipe may accept only part of a line at a time, so the rest is offered again until all
        // of it is written.
        for (size_t written = 0; written < line.size();) {
            ssize_t count = ::write(out, line.data() + written, line.size() - written);
            // Lines sent earlier still count; the runs not yet reported keep the "ended without an
            // outcome" text set by Replay.
            if (count <= 0)
                ::_exit(1);
            written += static_cast<size_t>(count);
        }
    }
    ::close(out);
    // Nothing of the parent's (buffers, destructors) may run twice.
    ::_exit(0);
}

std::string ReadAll(int in) {
    std::string text;
    char buffer[4096];
    // Ends when every copy of the pipe's write end is closed, which normally means that the worker
    // has exited.
    for (ssize_t count; (count = ::read(in, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(count));
    ::close(in);
    return text;
}

// False when no worker could be started; the caller then replays in this process.
bool ReplayInWorkers(const std::string& assetsDir, const std::vector<LevelFairness::Run>& runs,
                     size_t workers, std::vector<LevelReplay>& outcomes) {
    // Text still waiting in stdio buffers would be copied into each child and could be printed
    // again from there.
    std::fflush(nullptr);
    std::vector<std::pair<pid_t, int>> started;
    for (size_t worker = 0; worker < workers; ++worker) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0)
            break;
        pid_t pid = ::fork();
        // The parent shuts each write end before the next fork, so no later child inherits it. A
        // single stray copy would keep ReadAll waiting after the worker had gone.
        if (pid == 0) {
            ::close(pipeEnds[0]);
            // Drops the inherited read ends of earlier workers. While a sibling held one, closing
            // the parent's copy would not stop a worker that is blocked on writing.
            for (const auto& [otherPid, otherIn] : started)
                ::close(otherIn);
            Work(assetsDir, runs, worker, workers, pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        if (pid < 0) {
            ::close(pipeEnds[0]);
            break;
        }
        started.emplace_back(pid, pipeEnds[0]);
    }
    // It is all or nothing, because a missing worker leaves a gap in the stride: with 3 of 4
    // started, runs 3, 7, 11 and so on would never be played.
    if (started.size() < workers) {
        // The pipe is closed before the wait, so a worker still writing fails and ends instead of
        // blocking for ever on a full pipe.
        for (const auto& [pid, in] : started) {
            ::close(in);
            ::waitpid(pid, nullptr, 0);
        }
        return false;
    }
    for (const auto& [pid, in] : started) {
        // Read to the end before waiting for the process: a worker with more output than the pipe
        // holds could not exit until someone read it.
        std::string text = ReadAll(in);
        ::waitpid(pid, nullptr, 0);
        size_t begin = 0;
        // Only text closed by a newline is taken, so a line cut short by a dying worker is
        // ignored.
        for (size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1) {
            // With exceptions turned off, broken text parses to a discarded value. That is not an
            // object, so the next test skips it.
            nlohmann::json line =
                nlohmann::json::parse(text.substr(begin, end - begin), nullptr, false);
            if (!line.is_object() || !line.contains("run"))
                continue;
            size_t index = line["run"].get<size_t>();
            if (index >= outcomes.size())
                continue;
            LevelReplay& replay = outcomes[index];
            replay.reachedGoal = line.value("reached", false);
            replay.seconds = line.value("seconds", 0.0);
            replay.problem = line.value("problem", std::string());
            replay.taps = line.value("taps", -1);
        }
    }
    return true;
}

#endif

}  // namespace

const std::vector<LevelFairness::Shape>& LevelFairness::Shapes() {
    // The order matters: Plan takes the first entry as the reference shape for all the shifted
    // taps.
    static const std::vector<Shape> shapes = {{"19.5:9", 2340, 1080},
                                              {"4:3", 2048, 1536},
                                              {"16:9", 1920, 1080},
                                              {"21:9", 2520, 1080},
                                              {"portrait 9:19.5", 1080, 2340}};
    return shapes;
}

const std::vector<double>& LevelFairness::TapShifts() {
    static const std::vector<double> shifts = {-0.3, -0.1, 0.1, 0.3};
    return shifts;
}

// Groups events into taps by following each finger in firing order. Press, move and release of
// pointer 1 at indices 0, 1 and 2 become one tap with events {0, 1, 2}. Events of a finger that is
// not down belong to no tap, and a missing pointer counts as 1.
std::vector<LevelFairness::Tap> LevelFairness::Taps(const nlohmann::json& events) {
    std::vector<Tap> taps;
    std::map<int, size_t> down;  // finger -> its tap
    if (!events.is_array())
        return taps;
    for (size_t index : FiringOrder(events)) {
        const nlohmann::json& event = events[index];
        int pointer = event.value("pointer", 1);
        std::string action = event.value("action", "");
        auto held = down.find(pointer);
        if (action == "press") {
            // Stores the index the new tap is about to get. A second press without a release
            // starts a new tap, and later events of that finger go there.
            down[pointer] = taps.size();
            taps.push_back({{index}, TapTarget(event), event.value("time", 0.0)});
        } else if (held != down.end()) {
            taps[held->second].events.push_back(index);
            if (action == "release")
                down.erase(held);
        }
    }
    return taps;
}

nlohmann::json LevelFairness::ShiftTap(const nlohmann::json& events, const std::vector<Tap>& taps,
                                       size_t tap, double seconds) {
    nlohmann::json shifted = events;
    for (size_t finger = 0; finger < taps.size(); ++finger) {
        for (size_t index : taps[finger].events) {
            nlohmann::json& event = shifted[index];
            // Each tap gets a pointer of its own, so shifting cannot tangle two taps of one
            // finger. If one releases at 1.0 s and the next press moves from 1.2 s to 0.9 s, they
            // overlap as two fingers instead of breaking the first hold.
            event["pointer"] = static_cast<int>(finger) + 1;
            // The whole tap moves together, so its hold time stays the same except where times are
            // cut off at zero: an event at 0.2 s shifted by -0.3 s lands on 0.
            if (finger == tap)
                event["time"] = std::max(0.0, event.value("time", 0.0) + seconds);
        }
    }
    return shifted;
}

// Gives five runs for the shapes plus four for each tap, so a solution with 3 taps makes 17. Only
// the shape runs ask for the control check; the shifted ones vary timing alone.
std::vector<LevelFairness::Run> LevelFairness::Plan(const std::string& scene,
                                                    const nlohmann::json& events) {
    std::vector<Run> runs;
    for (const Shape& shape : Shapes())
        runs.push_back({scene, ShapeLabel(shape), events, shape, true, {}, {}});
    const Shape& reference = Shapes().front();
    std::vector<Tap> taps = Taps(events);
    for (size_t tap = 0; tap < taps.size(); ++tap) {
        std::string name = "tap " + std::to_string(tap + 1) + " (" + taps[tap].what + " at " +
                           Seconds(taps[tap].time) + ")";
        for (double shift : TapShifts())
            runs.push_back({scene,
                            name + " " + ShiftLabel(shift),
                            ShiftTap(events, taps, tap, shift),
                            reference,
                            false,
                            {},
                            {}});
    }
    return runs;
}

std::vector<LevelReplay> LevelFairness::Replay(const std::string& assetsDir,
                                               const std::vector<Run>& runs, int workers) {
    std::vector<LevelReplay> outcomes(runs.size());
    // Filled in beforehand, so a run whose worker dies before reporting reads as a problem and not
    // as a blank result.
    for (size_t index = 0; index < runs.size(); ++index) {
        outcomes[index].scene = runs[index].scene;
        outcomes[index].problem = "the replay ended without an outcome";
    }
#ifdef QT_REPLAY_PROCESSES
    // At least one worker and never more than there are runs: 3 runs with 8 workers use 3
    // processes, and a count of zero or less is taken as 1.
    const size_t processes = std::min(runs.size(), static_cast<size_t>(std::max(workers, 1)));
    if (processes > 1 && ReplayInWorkers(assetsDir, runs, processes, outcomes))
        return outcomes;
#else
    (void)workers;  // one process: the browser build has no workers to start
#endif
    // Plays the complete list and overwrites each placeholder, so nothing from a failed attempt to
    // start workers carries over.
    for (size_t index = 0; index < runs.size(); ++index)
        outcomes[index] = ReplayRun(assetsDir, runs[index]);
    return outcomes;
}

int LevelFairness::DefaultWorkers() {
    // The library may return 0 when the number of cores is unknown, which the clamp turns into 1;
    // 16 cores give 8.
    unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores, 1u, 8u));
}

}  // namespace app
