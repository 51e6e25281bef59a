/*
 * Checks that game content loads and that levels can be won by replaying recorded solutions in
 * headless engines. Validate covers the shipped levels and ValidateLevelFile a single file. Both
 * plan variations of a solution, hand them to LevelFairness::Replay, then stage the content in an
 * engine of their own and report. ReplayLevel plays one variation: it loads the scene, feeds the
 * script to the input and watches the log and the scene loads for an ending. Planned runs and
 * their outcomes travel as two parallel lists matched by index, and replays come before any engine
 * is made in the calling process.
 */
#include "app/Validate.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/ControlView.h"
#include "app/HeadlessRun.h"
#include "app/LevelFairness.h"
#include "app/Registration.h"
#include "app/TemporaryFolder.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Project.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/flow/CustomLevelPlay.h"

namespace app {
namespace fs = std::filesystem;
namespace {

// An engine as the game runs it headless, with the log kept off the console.
struct ValidationEngine {
    ValidationEngine(const std::string& assetsDir, const std::string& dataDir)
        : engine(engine::EngineOptions{assetsDir, true}) {
        // Only the data folder is set, so every other option keeps its default and nothing from
        // the user's own command line reaches the checks.
        CommandLine commandLine;
        commandLine.dataDir = dataDir;
        installed = InstallGameLayers(engine, commandLine, true);
    }
    // Declared before the engine, so the capture starts first and is destroyed last: lines logged
    // while the engine is built or torn down are captured too.
    engine::LogCapture log;
    engine::Engine engine;
    // Whether the game's definitions loaded; nothing else can be checked without them.
    engine::Status installed;
};

// Two decimals, so 12.5 becomes "12.50 s".
std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

// An empty list gives an empty string, which ReplayLevel reads as "no problem"; {"a", "b"} gives
// "a; b".
std::string Joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& problem : problems)
        text += (text.empty() ? "" : "; ") + problem;
    return text;
}

// The component of `object` that a finger presses, or null.
const engine::Component* PressedControl(const engine::Object& object) {
    // Where an object carries several controls, the first in component order stands for it.
    for (const engine::Component* component : object.GetComponents<engine::Component>())
        if (ControlView::IsControl(*component))
            return component;
    return nullptr;
}

// The first control that the script presses in the coming frame and that is not fair to tap
// now, as the previous frame left the camera and the level.
std::string PressedControlProblem(engine::Engine& engine, const engine::InputScript& script) {
    // The coming frame covers the times after now up to and including next. At 50 frames a second
    // and now = 1.0 that is 1.0 to 1.02, so a press at 1.02 is checked now and one at 1.0 belongs
    // to the frame before. The open start and closed end keep a press from being checked twice.
    const double now = engine::Time::Now();
    const double next = now + 1.0 / engine::Time::TargetFrameRate();
    for (const engine::InputScript::Event& event : script.Events()) {
        if (event.action != engine::InputScript::Action::Press || event.target.empty() ||
            event.time <= now || event.time > next)
            continue;
        // A path that finds no object, or a control that is absent or disabled, is passed over
        // here. Such a press shows up elsewhere, as a difference between the taps the level
        // counted and those of the solution.
        engine::Object* object = engine.GetWorld().FindPath(event.target);
        const engine::Component* control = object ? PressedControl(*object) : nullptr;
        if (!control || !control->IsActiveAndEnabled())
            continue;
        if (std::string problem = ControlView::Problem(*control); !problem.empty())
            return "control " + event.target + " " + problem + " when pressed at " +
                   Seconds(event.time);
    }
    return {};
}

// The scene a replay plays: the build list's, or a level file played as a level of the
// player's own under that name.
engine::Status LoadReplayedScene(engine::Engine& engine, const std::string& scene,
                                 const std::string& sceneFile) {
    if (sceneFile.empty())
        return engine.Scenes().LoadScene(scene);
    std::string text, error;
    if (engine::RegularFile::Read(sceneFile, text, error) != engine::RegularFile::Outcome::Read)
        return engine::Status::Error(error);
    // The same derived name goes to Begin and to the loaded text, and Begin comes first so that
    // the custom play is already under way when the scene is loaded.
    std::string name = game::CustomLevelPlay::SceneNameFor(scene);
    game::CustomLevelPlay::Require().Begin(name, {});
    return engine.Scenes().LoadSceneText(text, name);
}

// Reads a solution both as its events and as a script, so a bad file is told as a script's
// error (file and JSON pointer) before anything replays it.
engine::Status LoadSolution(const fs::path& file, const std::string& shownAs,
                            nlohmann::json& events, engine::InputScript& script) {
    // The JSON is read once and kept in events for LevelFairness::Plan, while the script is built
    // from that same value. On failure the callers use neither output, only the message.
    std::string error;
    if (!engine::AssetDatabase::ReadJsonFile(file.string(), events, error))
        return engine::Status::Error(error);
    return engine::InputScript::LoadJson(events, shownAs, script);
}

// Every level's replays in one list, so the workers share them out evenly; a level without a
// readable solution gets a problem instead.
std::vector<LevelFairness::Run> PlanReplays(const std::string& assetsDir,
                                            const std::vector<std::string>& levels,
                                            std::vector<std::string>& problems) {
    // Runs are appended level by level in Plan's order. ReportReplays relies on that order,
    // because it treats the first run it meets for a level as the reference.
    std::vector<LevelFairness::Run> runs;
    for (const std::string& scene : levels) {
        // Two forms of one path: for "Level1" messages say "assets/solutions/Level1.json", while
        // the file is opened under whatever folder assetsDir names.
        std::string shownAs = "assets/solutions/" + scene + ".json";
        fs::path file = fs::path(assetsDir) / "solutions" / (scene + ".json");
        nlohmann::json events;
        engine::InputScript script;
        // Only a missing file gets the short message. Anything else that cannot be read goes on to
        // LoadSolution, whose error explains why.
        if (engine::RegularFile::KindOf(file.string()) == engine::RegularFile::Kind::Missing) {
            problems.push_back(scene + ": no solution at " + shownAs);
        } else if (engine::Status status = LoadSolution(file, shownAs, events, script); !status) {
            problems.push_back(status.Message());
        } else {
            for (LevelFairness::Run& run : LevelFairness::Plan(scene, events))
                runs.push_back(std::move(run));
        }
    }
    return runs;
}

// One line on stdout per level whose every replay reached its goal, one problem per failed
// replay, named by level, tap and shape.
void ReportReplays(const std::vector<std::string>& levels,
                   const std::vector<LevelFairness::Run>& runs,
                   const std::vector<LevelReplay>& outcomes, std::vector<std::string>& problems) {
    // Needs outcomes to hold one entry for each run, in the same order. Levels are printed in
    // build list order, whatever order the workers finished in.
    for (const std::string& scene : levels) {
        int checked = 0, failed = 0;
        double goal = 0.0;
        int taps = 0;
        for (size_t index = 0; index < runs.size(); ++index) {
            if (runs[index].scene != scene)
                continue;
            // The first run supplies the goal time and the tap count shown for the level. If its
            // solution has 3 taps and the level counted 2, the level fails even though the goal
            // was reached. Without a goal the count is -1 and is not compared, so that run is
            // reported once, by the check further down.
            if (checked++ == 0) {
                goal = outcomes[index].seconds;
                taps = static_cast<int>(LevelFairness::Taps(runs[index].events).size());
                // The solution is the level's par: the level must count every one of its taps.
                if (outcomes[index].reachedGoal && outcomes[index].taps != taps) {
                    ++failed;
                    problems.push_back(scene + ": the level counted " +
                                       std::to_string(outcomes[index].taps) +
                                       " of its solution's " + std::to_string(taps) +
                                       " taps; every press must land on a control");
                }
            }
            if (!outcomes[index].reachedGoal) {
                ++failed;
                problems.push_back(scene + " " + runs[index].label + ": " +
                                   outcomes[index].problem);
            }
        }
        // A level without a readable solution has checked == 0 and prints nothing here, as
        // PlanReplays has already listed its problem. The printed shift is the last entry of
        // TapShifts, so the wording holds only while that entry is the largest.
        if (checked > 0 && failed == 0)
            std::printf(
                "%s: goal at %.2f s in %d %s; fair on %zu screen shapes and to every tap %.1f s "
                "early or late (%d replays)\n",
                scene.c_str(), goal, taps, taps == 1 ? "tap" : "taps",
                LevelFairness::Shapes().size(), LevelFairness::TapShifts().back(), checked);
    }
}

// The extension comparison is case-sensitive, so "A.JSON" is not picked up.
std::vector<fs::path> JsonFilesUnder(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    // A folder that cannot be walked has nothing to check; what stops the walk stops it quietly.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file(error) && it->path().extension() == ".json")
            files.push_back(it->path());
    }
    // Directory iteration has no defined order; sorting makes the problems come out in the same
    // order on each run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::vector<std::string> CheckAllContent(const std::string& assetsDir) {
    std::vector<std::string> problems;
    // Declared before the engine that keeps its data there, so the folder outlives the engine on
    // every return path.
    TemporaryFolder scratch;
    if (engine::Status status = scratch.Make("quarterturn-validate"); !status)
        return {status.Message()};
    ValidationEngine validation(assetsDir, scratch.Path());
    if (!validation.installed)
        return {validation.installed.Message()};
    engine::Engine& engine = validation.engine;
    // One loader and one engine serve all files; staging is enough to find load errors, and no
    // frame is run.
    engine::SceneLoader loader(engine.GetWorld(), engine.Registry(), engine.Assets(),
                               engine.GetProject());
    for (const fs::path& file : JsonFilesUnder(fs::path(assetsDir) / "scenes")) {
        // A new holder for each file, so the objects of one scene are not mixed with those of the
        // next.
        engine::StagedObjects staged;
        if (engine::Status status = loader.StageFile(file.string(), staged); !status)
            problems.push_back(status.Message());
    }
    for (const fs::path& file : JsonFilesUnder(fs::path(assetsDir) / "templates")) {
        // Turns a file path into the form a template reference uses:
        // assetsDir/templates/ui/Button.json becomes "templates/ui/Button", with forward slashes
        // on every platform.
        std::string assetPath =
            file.lexically_relative(assetsDir).replace_extension().generic_string();
        // Staged as an instance would be, so its "./" references resolve inside it.
        engine::StagedObjects staged;
        engine::Status status = loader.StageEntry(nlohmann::json{{"template", assetPath}},
                                                  "assets/" + assetPath + ".json", nullptr, staged);
        if (!status)
            problems.push_back(status.Message());
    }
    // The walk above sees only files that exist, so a listed scene without a file has to be looked
    // for from the build list's side.
    for (const std::string& scene : engine.GetProject().Scenes()) {
        if (engine::RegularFile::KindOf(engine.Scenes().ScenePath(scene)) ==
            engine::RegularFile::Kind::Missing)
            problems.push_back("scene \"" + scene + "\" of the build list has no file " +
                               engine.Assets().DisplayPath(engine.Scenes().ScenePath(scene)));
    }
    return problems;
}

LevelReplay ReplayLevel(const std::string& assetsDir, const std::string& dataDir,
                        const std::string& scene, const engine::InputScript& script,
                        const ReplayOptions& options) {
    LevelReplay replay;
    replay.scene = scene;
    // Each replay builds its own engine, so no state in the engine's objects carries over from
    // another replay.
    ValidationEngine validation(assetsDir, dataDir);
    if (!validation.installed) {
        replay.problem = validation.installed.Message();
        return replay;
    }
    engine::Engine& engine = validation.engine;
    // The size is set before the scene loads, so the level is laid out for this screen from its
    // first frame.
    if (engine::Renderer* renderer = engine.GetSubsystem<engine::Renderer>())
        renderer->SetScreenSize(options.screenWidth, options.screenHeight);
    if (engine::Status status = LoadReplayedScene(engine, scene, options.sceneFile); !status) {
        replay.problem = status.Message();
        return replay;
    }
    // The starting scene must be in place before the sceneLoaded handler is attached below.
    // Otherwise the level's own first load would set sceneChanged and end the replay before its
    // first frame.
    engine.Scenes().ApplyPendingLoad();
    engine.GetSubsystem<engine::Input>()->Play(script);
    // The goal logs its event line; any scene load after the start (the goal's next level, a
    // restart) ends the replay. Both are watched as they happen, not searched for every frame.
    bool goal = false;
    bool sceneChanged = false;
    int taps = -1;
    // The sink holds references to goal and taps, so it must be removed before this function
    // returns. For "Level taps = 3" the text after the prefix is copied into a string, as atoi
    // needs a terminating zero, and taps becomes 3. The tap line and the goal line may come in
    // either order within a frame, since the loop looks at goal only after the frame ends.
    int sink = engine::Log::AddSink([&goal, &taps](engine::LogChannel, std::string_view line) {
        constexpr std::string_view kTaps = "Level taps = ";
        if (line.starts_with(kTaps))
            taps = std::atoi(std::string(line.substr(kTaps.size())).c_str());
        if (line.starts_with("CustomData: levelNumber = ") ||
            line.starts_with("Custom level goal: "))
            goal = true;
    });
    engine.Scenes().sceneLoaded.AttachFunction(&replay, 0,
                                               [&sceneChanged] { sceneChanged = true; });
    // Takes the last event as the latest, so events must be in time order. A last event at 12.5 s
    // with 15 s of grace gives a limit of 27.5 s; an empty script leaves just the grace time.
    const double lastEvent = script.Events().empty() ? 0.0 : script.Events().back().time;
    const double limit = lastEvent + options.graceSeconds;
    std::string unfair;
    while (engine::Time::Now() < limit && !goal && !sceneChanged) {
        // Presses are checked before the frame that delivers them, while the control is still
        // where the player would see it. This is skipped at frame count 0, because no frame has
        // yet set up the camera and the level.
        if (options.checkControls && engine::Time::FrameCount() > 0 &&
            !(unfair = PressedControlProblem(engine, script)).empty())
            break;
        engine.RunHeadlessFrame();
        // The check of all controls runs once, right after the first frame, the earliest moment
        // there is a laid-out view to judge.
        if (options.checkControls && engine::Time::FrameCount() == 1 &&
            !(unfair = Joined(ControlView::Problems(engine.GetWorld()))).empty())
            break;
    }
    // Every way out of the loop leads here, so the sink never outlives the locals it refers to.
    engine::Log::RemoveSink(sink);
    replay.seconds = engine::Time::Now();
    // A goal in the very first frame does not make up for a control that fails the check after it.
    // If the goal and a scene load fall in the same frame, the goal counts.
    replay.reachedGoal = goal && unfair.empty();
    replay.taps = goal ? taps : -1;
    // The causes are tested from the most specific to the least: an unfair control ended the loop
    // by itself, a scene change without a goal means the level was left, and what remains is
    // running out of time.
    if (!unfair.empty()) {
        replay.problem = unfair;
    } else if (!goal && sceneChanged) {
        replay.problem = "the level restarted or was left at " + Seconds(replay.seconds);
    } else if (!goal) {
        replay.problem = "no goal within " + Seconds(limit);
    }
    return replay;
}

LevelReplay ReplayLevel(const std::string& assetsDir, const std::string& dataDir,
                        const std::string& scene, const std::string& solutionFile,
                        double graceSeconds) {
    engine::InputScript script;
    // An unreadable solution is returned as a failed replay with its message, so callers have one
    // kind of result to handle.
    if (engine::Status status = engine::InputScript::LoadFile(solutionFile, script); !status) {
        LevelReplay replay;
        replay.scene = scene;
        replay.problem = status.Message();
        return replay;
    }
    // Only the grace time is changed: this form does not check controls and keeps the default
    // screen.
    ReplayOptions options;
    options.graceSeconds = graceSeconds;
    return ReplayLevel(assetsDir, dataDir, scene, script, options);
}

int Validate(const CommandLine& commandLine) {
    std::string assetsDir = AssetsDirOf(commandLine);
    if (engine::Status status = CheckAssetsFolder(assetsDir); !status)
        return BadInput(status.Message());
    engine::Project project;
    if (std::string error = project.LoadFile((fs::path(assetsDir) / "project.json").string());
        !error.empty())
        return BadInput(error);

    // Levels are picked by name: "Level1" is kept, "LevelSelect" is dropped, and so is any scene
    // whose name starts otherwise.
    std::vector<std::string> levels;
    for (const std::string& scene : project.Scenes())
        if (scene.starts_with("Level") && scene != "LevelSelect")
            levels.push_back(scene);
    // Held apart from the content problems so they can be left out when the game's definitions do
    // not load.
    std::vector<std::string> solutionProblems;
    std::vector<LevelFairness::Run> runs = PlanReplays(assetsDir, levels, solutionProblems);
    // Replayed before anything else: the worker processes start from a process that has no
    // engine and no threads yet.
    std::vector<LevelReplay> outcomes =
        LevelFairness::Replay(assetsDir, runs, LevelFairness::DefaultWorkers());
    std::vector<std::string> problems = CheckAllContent(assetsDir);
    bool installed = false;
    {
        // The inner block and the temporary engine limit this probe to one statement: the engine
        // is gone before the folder is. If the folder cannot be made, the engine is not built and
        // installed stays false.
        TemporaryFolder scratch;
        installed = scratch.Make("quarterturn-validate") &&
                    ValidationEngine(assetsDir, scratch.Path()).installed;
    }
    // Without the game's definitions every level fails the same way; the content check has
    // said why in one line.
    if (installed) {
        problems.insert(problems.end(), solutionProblems.begin(), solutionProblems.end());
        ReportReplays(levels, runs, outcomes, problems);
    }

    // Pushes out the buffered level lines before the problems are written, so the two streams keep
    // their order when they share a terminal.
    std::fflush(stdout);
    for (const std::string& problem : problems)
        std::fprintf(stderr, "quarterturn: %s\n", problem.c_str());
    if (!problems.empty())
        return 1;
    std::printf(
        "validate: every scene and template loads; %zu levels are fair and reach their "
        "goal\n",
        levels.size());
    return 0;
}

}  // namespace app

namespace app {
namespace {

// The object a failure is about: the control it names, or the target of the tap it moved.
std::string FailurePath(const std::string& label, const std::string& problem) {
    // The problem is searched before the label, as it names the control that failed rather than
    // the tap that was moved. In "control Canvas/Play is hidden" the path begins at 8, just past
    // the prefix, and ends at the space at 19, giving "Canvas/Play".
    for (const std::string* text : {&problem, &label}) {
        if (size_t at = text->find("control "); at != std::string::npos) {
            size_t begin = at + 8, end = text->find(' ', begin);
            return text->substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        }
    }
    // For a label such as "tap 2 (Board/Ring at 1.50 s)" the bracket is at 6 and " at " at 17, so
    // 10 characters from 7 give "Board/Ring". A label without both marks in that order gives an
    // empty path.
    if (label.starts_with("tap "))
        if (size_t open = label.find('('), at = label.find(" at ");
            open != std::string::npos && at != std::string::npos && at > open)
            return label.substr(open + 1, at - open - 1);
    return {};
}

// In JSON mode problems go to stdout, where dump escapes line breaks and so keeps each problem on
// one line; otherwise they go to stderr.
void Report(bool json, const std::string& text, const std::string& path) {
    if (json)
        std::printf("%s\n", nlohmann::json({{"problem", text}, {"path", path}}).dump().c_str());
    else
        std::fprintf(stderr, "quarterturn: %s\n", text.c_str());
}

}  // namespace

int ValidateLevelFile(const CommandLine& commandLine) {
    std::string assetsDir = AssetsDirOf(commandLine);
    if (engine::Status status = CheckAssetsFolder(assetsDir); !status)
        return BadInput(status.Message());
    const fs::path sceneFile(commandLine.levelFile);
    if (engine::RegularFile::KindOf(sceneFile.string()) != engine::RegularFile::Kind::Regular)
        return BadInput(commandLine.levelFile + ": no level file there");
    // For levels/Tower.json the defaults are the name "Tower" and the solution
    // levels/Tower.solution.json beside it.
    const std::string name =
        commandLine.levelName.empty() ? sceneFile.stem().string() : commandLine.levelName;
    const std::string solutionFile =
        commandLine.solutionFile.empty()
            ? (sceneFile.parent_path() / (sceneFile.stem().string() + ".solution.json")).string()
            : commandLine.solutionFile;
    engine::Project project;
    if (std::string error = project.LoadFile((fs::path(assetsDir) / "project.json").string());
        !error.empty())
        return BadInput(error);
    // A level of the build list plays from there, as the game plays it; any other file as one
    // of the player's own.
    const bool custom = !project.SceneIndex(name).has_value();

    std::vector<std::string> problems;
    nlohmann::json events;
    engine::InputScript script;
    std::vector<LevelFairness::Run> runs;
    // A missing or unreadable solution does not stop the command: runs stays empty, the scene file
    // is still staged, and the problem alone prevents a proof.
    if (engine::RegularFile::KindOf(solutionFile) == engine::RegularFile::Kind::Missing) {
        problems.push_back(name + ": no solution at " + solutionFile);
    } else if (engine::Status status = LoadSolution(solutionFile, solutionFile, events, script);
               !status) {
        problems.push_back(status.Message());
    } else {
        runs = LevelFairness::Plan(name, events);
        // sceneFile is set only for a custom level; left empty, it makes LoadReplayedScene load
        // the build list's scene by name.
        for (LevelFairness::Run& run : runs) {
            run.solutionShownAs = solutionFile;
            if (custom)
                run.sceneFile = sceneFile.string();
        }
    }
    const bool json = commandLine.jsonReport;
    // Comes before the engine below for the reason Validate gives: the workers must start from a
    // process without an engine or threads.
    std::vector<LevelReplay> outcomes =
        LevelFairness::Replay(assetsDir, runs, LevelFairness::DefaultWorkers());
    {
        // The block destroys the engine and then its folder before anything is reported. A failure
        // to set up either ends the command through BadInput, and the replay outcomes are not
        // printed.
        TemporaryFolder scratch;
        if (engine::Status status = scratch.Make("quarterturn-validate"); !status)
            return BadInput(status.Message());
        ValidationEngine validation(assetsDir, scratch.Path());
        if (!validation.installed)
            return BadInput(validation.installed.Message());
        engine::SceneLoader loader(validation.engine.GetWorld(), validation.engine.Registry(),
                                   validation.engine.Assets(), validation.engine.GetProject());
        engine::StagedObjects staged;
        // The given file is staged whether or not the replays played it or the build list's scene
        // of that name.
        if (engine::Status status = loader.StageFile(sceneFile.string(), staged); !status)
            problems.push_back(status.Message());
    }
    // These concern the level as a whole, so the path is left empty.
    for (const std::string& problem : problems)
        Report(json, problem, {});
    double goal = 0.0;
    int failed = 0;
    for (size_t index = 0; index < runs.size(); ++index) {
        if (index == 0) {
            goal = outcomes[index].seconds;
            // As for the shipped levels: every tap of the solution must land on a control.
            const int taps = static_cast<int>(LevelFairness::Taps(runs[index].events).size());
            if (outcomes[index].reachedGoal && outcomes[index].taps != taps) {
                ++failed;
                Report(json,
                       name + ": the level counted " + std::to_string(outcomes[index].taps) +
                           " of its solution's " + std::to_string(taps) +
                           " taps; every press must land on a control",
                       {});
            }
        }
        // One line for each failed run; FailurePath tells a JSON reader which object to point at.
        if (outcomes[index].reachedGoal)
            continue;
        ++failed;
        Report(json, runs[index].label + ": " + outcomes[index].problem,
               FailurePath(runs[index].label, outcomes[index].problem));
    }
    const bool proved = problems.empty() && failed == 0;
    // The JSON summary is printed on failure too, so a reader can wait for it as the last line.
    // Its goalSeconds is the time at which the first run ended, or 0 when nothing was replayed, so
    // it is a goal time only if that run got there.
    if (json) {
        std::printf("%s\n",
                    nlohmann::json({{"proved", proved}, {"goalSeconds", goal}}).dump().c_str());
    } else if (proved) {
        std::printf(
            "%s: goal at %.2f s; fair on %zu screen shapes and to every tap %.1f s early "
            "or late (%zu replays)\n",
            name.c_str(), goal, LevelFairness::Shapes().size(), LevelFairness::TapShifts().back(),
            runs.size());
    }
    std::fflush(stdout);
    return proved ? 0 : 1;
}

}  // namespace app
