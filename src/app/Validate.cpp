#include "app/Validate.h"

#include <cstdio>
#include <filesystem>

#include "app/HeadlessRun.h"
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
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/World.h"

namespace app {
namespace fs = std::filesystem;
namespace {

// An engine as the game runs it headless, with the log kept off the console.
struct ValidationEngine {
    ValidationEngine(const std::string& assetsDir, const std::string& dataDir)
        : engine(engine::EngineOptions{assetsDir, true}) {
        CommandLine commandLine;
        commandLine.dataDir = dataDir;
        installed = InstallGameLayers(engine, commandLine, true);
    }
    engine::LogCapture log;
    engine::Engine engine;
    // Whether the game's definitions loaded; nothing else can be checked without them.
    engine::Status installed;
};

std::vector<fs::path> JsonFilesUnder(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    // A folder that cannot be walked has nothing to check; what stops the walk stops it quietly.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file(error) && it->path().extension() == ".json")
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::vector<std::string> CheckAllContent(const std::string& assetsDir) {
    std::vector<std::string> problems;
    TemporaryFolder scratch;
    if (engine::Status status = scratch.Make("quarterturn-validate"); !status)
        return {status.Message()};
    ValidationEngine validation(assetsDir, scratch.Path());
    if (!validation.installed)
        return {validation.installed.Message()};
    engine::Engine& engine = validation.engine;
    engine::SceneLoader loader(engine.GetWorld(), engine.Registry(), engine.Assets(),
                               engine.GetProject());
    for (const fs::path& file : JsonFilesUnder(fs::path(assetsDir) / "scenes")) {
        engine::StagedObjects staged;
        if (engine::Status status = loader.StageFile(file.string(), staged); !status)
            problems.push_back(status.Message());
    }
    for (const fs::path& file : JsonFilesUnder(fs::path(assetsDir) / "templates")) {
        std::string assetPath =
            file.lexically_relative(assetsDir).replace_extension().generic_string();
        // Staged as an instance would be, so its "./" references resolve inside it.
        engine::StagedObjects staged;
        engine::Status status = loader.StageEntry(nlohmann::json{{"template", assetPath}},
                                                  "assets/" + assetPath + ".json", nullptr, staged);
        if (!status)
            problems.push_back(status.Message());
    }
    for (const std::string& scene : engine.GetProject().Scenes()) {
        if (engine::RegularFile::KindOf(engine.Scenes().ScenePath(scene)) ==
            engine::RegularFile::Kind::Missing)
            problems.push_back("scene \"" + scene + "\" of the build list has no file " +
                               engine.Assets().DisplayPath(engine.Scenes().ScenePath(scene)));
    }
    return problems;
}

LevelReplay ReplayLevel(const std::string& assetsDir, const std::string& dataDir,
                        const std::string& scene, const std::string& solutionFile,
                        double graceSeconds) {
    LevelReplay replay;
    replay.scene = scene;
    ValidationEngine validation(assetsDir, dataDir);
    if (!validation.installed) {
        replay.problem = validation.installed.Message();
        return replay;
    }
    engine::Engine& engine = validation.engine;
    engine::InputScript script;
    if (engine::Status status = engine::InputScript::LoadFile(solutionFile, script); !status) {
        replay.problem = status.Message();
        return replay;
    }
    double lastEvent = script.Events().empty() ? 0.0 : script.Events().back().time;
    if (engine::Status status = engine.Scenes().LoadScene(scene); !status) {
        replay.problem = status.Message();
        return replay;
    }
    engine.Scenes().ApplyPendingLoad();
    engine.GetSubsystem<engine::Input>()->Play(std::move(script));
    // The goal logs its event line; any scene load after the start (the goal's next level, a
    // restart) ends the replay. Both are watched as they happen, not searched for every frame.
    bool goal = false;
    bool sceneChanged = false;
    int sink = engine::Log::AddSink([&goal](engine::LogChannel, std::string_view line) {
        if (line.starts_with("CustomData: levelNumber = "))
            goal = true;
    });
    engine.Scenes().sceneLoaded.AttachFunction(&replay, 0,
                                               [&sceneChanged] { sceneChanged = true; });
    const double limit = lastEvent + graceSeconds;
    while (engine::Time::Now() < limit && !goal && !sceneChanged)
        engine.RunHeadlessFrame();
    engine::Log::RemoveSink(sink);
    replay.reachedGoal = goal;
    if (!goal && sceneChanged)
        replay.problem =
            "the level restarted or was left at " + std::to_string(engine::Time::Now()) + " s";
    replay.seconds = engine::Time::Now();
    if (!replay.reachedGoal && replay.problem.empty())
        replay.problem = "no goal within " + std::to_string(static_cast<int>(limit)) + " s";
    return replay;
}

int Validate(const CommandLine& commandLine) {
    std::string assetsDir = AssetsDirOf(commandLine);
    if (engine::Status status = CheckAssetsFolder(assetsDir); !status)
        return BadInput(status.Message());
    std::vector<std::string> problems = CheckAllContent(assetsDir);
    auto report = [&problems] {
        for (const std::string& problem : problems)
            std::fprintf(stderr, "quarterturn: %s\n", problem.c_str());
        return problems.empty() ? 0 : 1;
    };
    {
        // Without the game's definitions every replay would fail the same way; one line says it.
        TemporaryFolder scratch;
        if (!scratch.Make("quarterturn-validate") ||
            !ValidationEngine(assetsDir, scratch.Path()).installed)
            return report();
    }

    engine::Project project;
    if (std::string error = project.LoadFile((fs::path(assetsDir) / "project.json").string());
        !error.empty())
        return BadInput(error);
    int levels = 0;
    for (const std::string& scene : project.Scenes()) {
        if (!scene.starts_with("Level") || scene == "LevelSelect")
            continue;
        ++levels;
        fs::path solution = fs::path(assetsDir) / "solutions" / (scene + ".json");
        if (engine::RegularFile::KindOf(solution.string()) == engine::RegularFile::Kind::Missing) {
            problems.push_back(scene + ": no solution at assets/solutions/" + scene + ".json");
            continue;
        }
        TemporaryFolder dataDir;
        if (engine::Status status = dataDir.Make("quarterturn-validate"); !status) {
            problems.push_back(scene + ": " + status.Message());
            continue;
        }
        LevelReplay replay = ReplayLevel(assetsDir, dataDir.Path(), scene, solution.string());
        if (!replay.reachedGoal) {
            problems.push_back(scene + ": " + replay.problem);
        } else {
            std::printf("%s: goal at %.2f s\n", scene.c_str(), replay.seconds);
        }
    }
    if (!problems.empty())
        return report();
    std::printf("validate: every scene and template loads; %d levels reach their goal\n", levels);
    return 0;
}

}  // namespace app
