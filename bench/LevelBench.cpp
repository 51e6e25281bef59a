// A level's solution played headless, as `quarterturn run --headless` plays it, side by side for
// every level of the build list:
//   Solution/LevelN: the frames after the level's first up to its goal, in this process, with
//                    the start-up (engine, the game's layers, the boot, the level's load and its
//                    first frame) done before the clock starts: simulated seconds per CPU second
//                    (x_realtime).
//   Run/LevelN:      the whole command as a user types it, a process of its own timed from its
//                    start to its exit:
//                      quarterturn run --headless --scene LevelN
//                                      --input assets/solutions/LevelN.json --seconds G
//                    where G is the time of the level's goal found by Solution/LevelN: simulated
//                    seconds per second of the process's CPU (x_realtime) and of the wall clock
//                    (x_wall).
//   Startup/LevelN:  the same command for one frame: process start to the level's first frame,
//                    and the exit (cpu_ms, wall_ms).
//   Load/LevelN:     the part of that start-up which is the level's own, in this process: from
//                    the boot scene, live and asking for the level, through the boot's frames up
//                    to the level's load, the load, its solution's input file read, and the
//                    level's first frame (CPU time).
// The summary after the table gives each level's figures on one line and the slowest of each.
//   cmake --preset release && cmake --build --preset release && build/release/bench/bench_Level
// QT_BENCH_GAME=/path/to/quarterturn times another build's game for Run and Startup (with its own
// assets), for a figure from before a change.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/BootLaunch.h"
#include "app/CommandLine.h"
#include "app/Registration.h"
#include "app/TemporaryFolder.h"
#include "engine/assets/Project.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "toolkit/save/SaveProfiles.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// As `quarterturn run` without --size.
constexpr int kScreenWidth = 1170;
constexpr int kScreenHeight = 540;
// A solution that has not reached its goal this long after its last tap never will.
constexpr double kGraceSeconds = 15.0;

std::string SolutionFile(const std::string& level) {
    return (fs::path(QT_BENCH_ASSETS_DIR) / "solutions" / (level + ".json")).string();
}

// The game the processes run: this build's, or QT_BENCH_GAME's.
std::string GameBinary() {
    const char* other = std::getenv("QT_BENCH_GAME");
    return other && *other ? other : QT_BENCH_GAME;
}

// A level brought to its first frame as `quarterturn run` brings it, its solution playing.
class LevelRun {
public:
    // With `open` false the run stops at the boot scene, live and asking for the level, and
    // Open() brings the level up.
    explicit LevelRun(const std::string& level, bool open = true) : level_(level) {
        engine::Log::SetConsoleEnabled(false);
        if (!(status_ = saves_.Make("quarterturn-bench")))
            return;
        engine_ =
            std::make_unique<engine::Engine>(engine::EngineOptions{QT_BENCH_ASSETS_DIR, true});
        app::CommandLine commandLine;
        commandLine.dataDir = saves_.Path();
        if (!(status_ = app::InstallGameLayers(*engine_, commandLine, true)))
            return;
        // As the command saves in a folder of its own: without waiting for the disk.
        if (toolkit::SaveProfiles* profiles = toolkit::SaveProfiles::Find())
            profiles->SetDurable(false);
        if (auto* renderer = engine_->GetSubsystem<engine::Renderer>())
            renderer->SetScreenSize(kScreenWidth, kScreenHeight);
        if (!(status_ = app::OpenThroughBoot(*engine_, level)))
            return;
        engine_->Scenes().ApplyPendingLoad();
        if (open)
            Open();
    }
    ~LevelRun() {
        if (sink_ >= 0)
            engine::Log::RemoveSink(sink_);
    }

    void Open() {
        if (!(status_ = app::FinishBoot(*engine_)))
            return;
        engine::InputScript script;
        if (!(status_ = engine::InputScript::LoadFile(SolutionFile(level_), script)))
            return;
        limit_ = (script.Events().empty() ? 0.0 : script.Events().back().time) + kGraceSeconds;
        engine_->GetSubsystem<engine::Input>()->Play(std::move(script));
        sink_ = engine::Log::AddSink([this](engine::LogChannel, std::string_view line) {
            if (line.starts_with("CustomData: levelNumber = "))
                goal_ = true;
        });
        // Start-up ends with the level's first frame (its objects' Start), as Startup/ counts it.
        begin_ = engine::Time::Now();
        engine_->RunHeadlessFrame();
        start_ = engine::Time::Now();
    }

    const engine::Status& Ready() const { return status_; }

    // Plays frames until the goal; the game seconds they took, or a negative number without one.
    double PlayToGoal() {
        while (!goal_ && engine::Time::Now() - begin_ < limit_)
            engine_->RunHeadlessFrame();
        return goal_ ? engine::Time::Now() - start_ : -1.0;
    }
    // The game time of the level's first frame: the whole command's --seconds counts it too.
    double FirstFrame() const { return start_ - begin_; }

private:
    std::string level_;
    engine::Status status_;
    app::TemporaryFolder saves_;
    std::unique_ptr<engine::Engine> engine_;
    int sink_ = -1;
    bool goal_ = false;
    // When the level began, and when its first frame ended (game seconds).
    double begin_ = 0.0;
    double start_ = 0.0;
    double limit_ = 0.0;
};

// Each level's goal time, found by its Solution benchmark, for its Run.
std::map<std::string, double>& GoalSeconds() {
    static std::map<std::string, double> seconds;
    return seconds;
}

void BM_Solution(benchmark::State& state, const std::string& level) {
    double simulated = 0.0, goal = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<LevelRun>(level);
        if (!run->Ready()) {
            state.SkipWithError(run->Ready().Message().c_str());
            return;
        }
        state.ResumeTiming();
        goal = run->PlayToGoal();
        state.PauseTiming();
        const double first = run->FirstFrame();
        run.reset();
        state.ResumeTiming();
        if (goal < 0.0) {
            state.SkipWithError((level + ": its solution reached no goal").c_str());
            return;
        }
        simulated += goal;
        GoalSeconds()[level] = first + goal;
    }
    state.counters["goal_s"] = GoalSeconds()[level];
    // Rates are divided by the CPU time of the timed part.
    state.counters["x_realtime"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}

void BM_Load(benchmark::State& state, const std::string& level) {
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<LevelRun>(level, false);
        if (!run->Ready()) {
            state.SkipWithError(run->Ready().Message().c_str());
            return;
        }
        state.ResumeTiming();
        run->Open();
        state.PauseTiming();
        const bool opened = static_cast<bool>(run->Ready());
        run.reset();
        state.ResumeTiming();
        if (!opened) {
            state.SkipWithError((level + ": the level did not open").c_str());
            return;
        }
    }
}

// What one process of the game cost: wall and CPU (its own and its children's) seconds.
struct ProcessCost {
    double wall = 0.0;
    double cpu = 0.0;
    int status = -1;
};

ProcessCost RunGame(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::string binary = GameBinary();
    argv.push_back(binary.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ProcessCost cost;
    auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, binary.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(child, &status, 0, &usage) == child) {
            cost.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
            cost.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
        }
    }
    cost.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return cost;
}

// Runs the game process once per iteration; the iteration's time is the process's wall time.
ProcessCost TimeGame(benchmark::State& state, const std::vector<std::string>& arguments) {
    ProcessCost total;
    for (auto _ : state) {
        ProcessCost cost = RunGame(arguments);
        if (cost.status != 0) {
            state.SkipWithError(
                (GameBinary() + " failed (exit " + std::to_string(cost.status) + ")").c_str());
            return total;
        }
        state.SetIterationTime(cost.wall);
        total.wall += cost.wall;
        total.cpu += cost.cpu;
    }
    return total;
}

void BM_Run(benchmark::State& state, const std::string& level) {
    if (!GoalSeconds().count(level)) {
        // Run without its Solution (a filter): find the goal's time once, untimed.
        LevelRun run(level);
        double goal = run.Ready() ? run.PlayToGoal() : -1.0;
        GoalSeconds()[level] = goal < 0.0 ? goal : run.FirstFrame() + goal;
    }
    const double goal = GoalSeconds()[level];
    if (goal < 0.0) {
        state.SkipWithError((level + ": its solution reached no goal").c_str());
        return;
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.4f", goal);
    ProcessCost total = TimeGame(state, {"run", "--headless", "--scene", level, "--input",
                                         SolutionFile(level), "--seconds", seconds});
    if (total.cpu <= 0.0)
        return;
    const double runs = static_cast<double>(state.iterations());
    state.counters["goal_s"] = goal;
    state.counters["cpu_ms"] = total.cpu / runs * 1e3;
    state.counters["x_realtime"] = goal * runs / total.cpu;
    state.counters["x_wall"] = goal * runs / total.wall;
}

void BM_Startup(benchmark::State& state, const std::string& level) {
    ProcessCost total = TimeGame(state, {"run", "--headless", "--scene", level, "--frames", "1"});
    if (total.cpu <= 0.0)
        return;
    const double runs = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = total.cpu / runs * 1e3;
    state.counters["wall_ms"] = total.wall / runs * 1e3;
}

// Prints the table as usual and keeps each benchmark's counters for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred &&
                (run.run_type == Run::RT_Iteration || run.aggregate_name == "median"))
                for (const auto& [name, counter] : run.counters)
                    counters_[run.run_name.function_name][name] = counter.value;
    }
    void PrintSummary(const std::vector<std::string>& levels) const {
        std::printf("\nSummary (simulated seconds per second; start-up in ms):\n");
        std::printf("  %-8s %8s %12s %12s %10s %12s %12s\n", "level", "goal_s", "solution_x",
                    "run_x(cpu)", "run_x(wall)", "startup_cpu", "startup_wall");
        double slowest[3] = {INFINITY, INFINITY, INFINITY};
        double longest[2] = {0.0, 0.0};
        for (const std::string& level : levels) {
            double goal = Value("Solution/" + level, "goal_s");
            double solution = Value("Solution/" + level, "x_realtime");
            double runCpu = Value("Run/" + level, "x_realtime");
            double runWall = Value("Run/" + level, "x_wall");
            double startCpu = Value("Startup/" + level, "cpu_ms");
            double startWall = Value("Startup/" + level, "wall_ms");
            if (goal <= 0.0 && runCpu <= 0.0 && startCpu <= 0.0)
                continue;  // filtered out
            std::printf("  %-8s %8.2f %12.0f %12.0f %10.0f %12.2f %12.2f\n", level.c_str(), goal,
                        solution, runCpu, runWall, startCpu, startWall);
            const double figures[3] = {solution, runCpu, runWall};
            for (int i = 0; i < 3; ++i)
                if (figures[i] > 0.0)
                    slowest[i] = std::min(slowest[i], figures[i]);
            longest[0] = std::max(longest[0], startCpu);
            longest[1] = std::max(longest[1], startWall);
        }
        std::printf(
            "  slowest: solution %.0fx, whole run %.0fx (cpu) %.0fx (wall); "
            "longest start-up %.2f ms (cpu) %.2f ms (wall)\n",
            slowest[0], slowest[1], slowest[2], longest[0], longest[1]);
    }

private:
    double Value(const std::string& benchmark, const std::string& counter) const {
        auto run = counters_.find(benchmark);
        if (run == counters_.end())
            return 0.0;
        auto value = run->second.find(counter);
        return value == run->second.end() ? 0.0 : value->second;
    }

    std::map<std::string, std::map<std::string, double>> counters_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    engine::Project project;
    if (std::string error = project.LoadFile(std::string(QT_BENCH_ASSETS_DIR) + "/project.json");
        !error.empty()) {
        std::fprintf(stderr, "bench_Level: %s\n", error.c_str());
        return 2;
    }
    std::vector<std::string> levels;
    for (const std::string& scene : project.Scenes())
        if (scene.starts_with("Level") && scene != "LevelSelect" && fs::exists(SolutionFile(scene)))
            levels.push_back(scene);
    // Each level's Solution runs before its Run, which replays the goal time it found.
    for (const std::string& level : levels) {
        benchmark::RegisterBenchmark(("Solution/" + level).c_str(), BM_Solution, level)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Run/" + level).c_str(), BM_Run, level)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Startup/" + level).c_str(), BM_Startup, level)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Load/" + level).c_str(), BM_Load, level)
            ->Unit(benchmark::kMillisecond);
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary(levels);
    benchmark::Shutdown();
    return 0;
}
