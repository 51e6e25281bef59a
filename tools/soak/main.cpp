// quarterturn_soak: plays every level of the build list with random taps and checks the game
// as it goes. A run fails on a sanitizer report (the asan preset stops the program), a value
// that is not finite in the state dump, or a player character outside the world that the level
// did not reset. A failing run leaves its input file for `quarterturn run --input` to replay.
//
//   quarterturn_soak [--runs N] [--seconds S] [--seed X] [--level NAME]... [--out DIR]

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "StateChecks.h"
#include "TapPlan.h"
#include "app/BootLaunch.h"
#include "app/CommandLine.h"
#include "app/Registration.h"
#include "app/TemporaryFolder.h"
#include "engine/assets/Project.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/PointerHandler.h"
#include "engine/render/ScreenButton.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace {

// Defaults for flags that are not given. An empty level list makes main take the levels from the
// project file.
struct Options {
    int runs = 2;
    double seconds = 8.0;
    uint64_t seed = 1;
    std::vector<std::string> levels;
    std::string assetsDir = SOAK_DEFAULT_ASSETS_DIR;
    std::string outDir = "build/soak";
};

// The counts stay zero when a run ends before its taps are planned, for example because the level
// did not open.
struct RunResult {
    int presses = 0;
    size_t events = 0;
    std::string problem;  // empty when the run was sound
};

// Reads the arguments as pairs of flag and value. The missing value is noticed before the name is
// looked at, so a lone unknown flag is told it needs a value. A repeated --level adds to the list,
// while other repeated flags overwrite.
bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "quarterturn_soak: %s needs a value\n", flag.c_str());
            return false;
        }
        std::string value = argv[++i];
        if (flag == "--runs") {
            options.runs = std::atoi(value.c_str());
        } else if (flag == "--seconds") {
            options.seconds = std::atof(value.c_str());
        } else if (flag == "--seed") {
            options.seed = std::strtoull(value.c_str(), nullptr, 10);
        } else if (flag == "--level") {
            options.levels.push_back(value);
        } else if (flag == "--assets") {
            options.assetsDir = value;
        } else if (flag == "--out") {
            options.outDir = value;
        } else {
            std::fprintf(stderr, "quarterturn_soak: unknown flag %s\n", flag.c_str());
            return false;
        }
    }
    // Text without a number reads as 0 through atoi and atof, so "--runs x" is refused here,
    // without a message of its own.
    return options.runs > 0 && options.seconds > 0.0;
}

// The levels of the build list ("Level" and digits).
std::vector<std::string> AllLevels(const std::string& assetsDir) {
    engine::Project project;
    // A project that does not load gives an empty list, which main turns into exit code 2.
    if (std::string error = project.LoadFile(assetsDir + "/project.json"); !error.empty()) {
        std::fprintf(stderr, "quarterturn_soak: %s\n", error.c_str());
        return {};
    }
    std::vector<std::string> levels;
    // "Level12" passes, "Level2b" does not. The size test is needed for a bare "Level": searching
    // from its end finds no wrong character and would let it through.
    for (const std::string& scene : project.Scenes())
        if (scene.size() > 5 && scene.starts_with("Level") &&
            scene.find_first_not_of("0123456789", 5) == std::string::npos)
            levels.push_back(scene);
    return levels;
}

// Every object a tap can land on: in-world controls and screen buttons, by path.
std::vector<std::string> Controls(engine::Engine& engine) {
    std::vector<std::string> paths;
    for (engine::Object* object : engine.GetWorld().AllObjects()) {
        for (const auto& component : object->Components()) {
            if (dynamic_cast<engine::PointerHandler*>(component.get()) ||
                dynamic_cast<engine::ScreenButton*>(component.get())) {
                paths.push_back(object->Path());
                // One match is enough. Without the break an object with two matching components
                // would be listed twice and drawn as a target twice as often.
                break;
            }
        }
    }
    return paths;
}

// The frames of one run, checking the state every few frames.
std::string Play(engine::Engine& engine, double seconds) {
    soak::StateChecks checks(engine);
    bool sceneChanged = false;
    int receiver = 0;
    // The handler only raises a flag; the new bounds are measured in the loop, once the frame has
    // returned. The address of receiver is the key that the detach below uses again.
    engine.Scenes().sceneLoaded.AttachFunction(&receiver, 0,
                                               [&sceneChanged] { sceneChanged = true; });
    // The fraction is cut off: at a target rate of 60, 0.99 s makes 59 frames.
    const int frames = static_cast<int>(seconds * engine::Time::TargetFrameRate());
    std::string problem;
    for (int frame = 1; frame <= frames && problem.empty(); ++frame) {
        engine.RunHeadlessFrame();
        // This comes before the check, so that characters of a new scene are not measured against
        // the box of the old one.
        if (sceneChanged) {
            checks.SceneChanged();
            sceneChanged = false;
        }
        // Counting the last frame too means that a run of fewer than ten frames is still checked
        // once. The first problem ends the loop.
        if (frame % 10 == 0 || frame == frames)
            problem = checks.Check();
    }
    // The handler refers to a local variable of this function, so it must be gone before the
    // function returns.
    engine.Scenes().sceneLoaded.DetachFunction(&receiver, 0);
    return problem;
}

// Plays one level once, with a save folder and an engine of its own, so that nothing saved in one
// run reaches the next. A failure at any stage becomes the problem text of the result.
RunResult RunLevel(const Options& options, const std::string& level, uint64_t seed,
                   nlohmann::json& events) {
    RunResult result;
    // Declared before the engine and therefore destroyed after it: the folder object outlives
    // everything in the engine that may use its path.
    app::TemporaryFolder saves;
    if (engine::Status status = saves.Make("quarterturn-soak"); !status) {
        result.problem = status.Message();
        return result;
    }
    engine::Engine engine(engine::EngineOptions{options.assetsDir, true});
    app::CommandLine commandLine;
    commandLine.dataDir = saves.Path();
    engine::Status status = app::InstallGameLayers(engine, commandLine, true);
    // Each step runs only if the one before succeeded, so the status tested at the end holds the
    // message of the first failure.
    if (status)
        status = app::OpenThroughBoot(engine, level);
    if (status) {
        engine.Scenes().ApplyPendingLoad();
        status = app::FinishBoot(engine);
    }
    if (!status) {
        result.problem = status.Message();
        return result;
    }
    // Controls reads the world as it is now, so the level has to be loaded by this point. Controls
    // of a scene entered later in the run are not among the targets.
    soak::TapPlan plan(seed, Controls(engine), options.seconds);
    // Handed to the caller before the script is parsed, so the input can be kept even when parsing
    // it or playing it fails.
    events = plan.Events();
    result.presses = plan.Presses();
    result.events = events.size();
    engine::InputScript script;
    if (status = engine::InputScript::LoadJson(events, "soak input", script); !status) {
        result.problem = status.Message();
        return result;
    }
    engine.GetSubsystem<engine::Input>()->Play(std::move(script));
    result.problem = Play(engine, options.seconds);
    return result;
}

// Keeps a failing run's input where `quarterturn run --input` can replay it.
std::string KeepInput(const Options& options, const std::string& level, uint64_t seed,
                      const nlohmann::json& events) {
    std::error_code error;
    std::filesystem::create_directories(options.outDir, error);
    // The name comes from level and seed, as in Level3-1000003.json, so repeating a failing run
    // overwrites its file instead of adding another.
    std::string file = options.outDir + "/" + level + "-" + std::to_string(seed) + ".json";
    // The stream is a temporary that closes at the end of this statement, before the caller prints
    // the replay line.
    std::ofstream(file) << events.dump(1) << "\n";
    return file;
}

}  // namespace

// Exit codes: 0 when every run was sound, 1 when at least one was not, 2 for bad options or no
// levels to play.
int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options))
        return 2;
    if (options.levels.empty())
        options.levels = AllLevels(options.assetsDir);
    if (options.levels.empty())
        return 2;
    engine::Log::SetConsoleEnabled(false);  // the game's own lines would bury the soak's
    int runs = 0, presses = 0, faults = 0;
    size_t events = 0;
    for (size_t index = 0; index < options.levels.size(); ++index) {
        const std::string& level = options.levels[index];
        for (int run = 0; run < options.runs; ++run) {
            // With seed 1, the third level (index 2) and its second run (1) give 1000003 + 2018 +
            // 1 = 1002022. Seeds differ between levels as long as there are at most 1009 runs of
            // each. The index is the place in this list, so choosing a level with --level can
            // change its seeds.
            uint64_t seed = options.seed * 1000003u + index * 1009u + static_cast<uint64_t>(run);
            nlohmann::json input;
            RunResult result = RunLevel(options, level, seed, input);
            ++runs;
            presses += result.presses;
            events += result.events;
            if (!result.problem.empty()) {
                ++faults;
                std::string file = KeepInput(options, level, seed, input);
                std::printf(
                    "soak %s seed %llu: %s\n  replay: quarterturn run --headless --scene "
                    "%s --input %s --seconds %g\n",
                    level.c_str(), static_cast<unsigned long long>(seed), result.problem.c_str(),
                    level.c_str(), file.c_str(), options.seconds);
            }
        }
        // Flushed after each level, so its reports are already out if a later level brings the
        // whole program down.
        std::fflush(stdout);
    }
    std::printf("soak: %zu levels, %d runs of %g s, %d taps (%zu pointer events): %s\n",
                options.levels.size(), runs, options.seconds, presses, events,
                faults == 0 ? "no faults" : (std::to_string(faults) + " faulty runs").c_str());
    return faults == 0 ? 0 : 1;
}
