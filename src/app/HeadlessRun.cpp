/*
 * Plays one scene without a window and writes what was asked for: log, screenshot and state dump.
 * RunScene does the whole job in a fixed order: log, save folder, assets check, engine, game
 * layers, prepare hook, scene, graphics, input, frames, finish hook, then the output files. Each
 * step relies on those before it, and a failing one leaves through BadInput with code 2. The
 * remaining functions are small helpers, some of them shared with other commands.
 */
#include "app/HeadlessRun.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/BootLaunch.h"
#include "app/Registration.h"
#include "app/TemporaryFolder.h"
#include "engine/assets/Project.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/StateDump.h"
#include "toolkit/save/SaveProfiles.h"

namespace app {
namespace {

// A scene argument is a build-list name, or else a file; the boot opens it (BootLaunch.h).
engine::Status LoadSceneArgument(engine::Engine& engine, const std::string& scene) {
    // Opening only asks for the scene. The pending load is applied here at once, so that
    // FinishBoot works on the loaded scene and errors come back before any counted frame runs.
    engine::Status status = OpenThroughBoot(engine, scene);
    if (!status)
        return status;
    engine.Scenes().ApplyPendingLoad();
    return FinishBoot(engine);
}

bool WriteText(const std::string& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Buffered text may fail to reach the file only when it is flushed, so the stream is tested
    // after this. A file that could not be opened fails the same test.
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace

// A frame count wins over seconds. Seconds are rounded up to whole frames: at a target rate of 60,
// 0.5 s gives 30 frames and 0.51 s gives 31. Taking off 1e-9 keeps a product that lands a hair
// above 30 from becoming 31.
int FramesToRun(const CommandLine& commandLine) {
    if (commandLine.frames)
        return *commandLine.frames;
    if (commandLine.seconds)
        return static_cast<int>(
            std::ceil(*commandLine.seconds * engine::Time::TargetFrameRate() - 1e-9));
    return 1;
}

// The flag comes first, then the environment variable, then the folder built into the program.
std::string AssetsDirOf(const CommandLine& commandLine) {
    if (!commandLine.assetsDir.empty())
        return commandLine.assetsDir;
    if (const char* fromEnvironment = std::getenv("QUARTERTURN_ASSETS"))
        return fromEnvironment;
    return QT_DEFAULT_ASSETS_DIR;
}

engine::Status CheckAssetsFolder(const std::string& assetsDir) {
    std::string why;
    switch (engine::RegularFile::KindOf(assetsDir, &why)) {
        case engine::RegularFile::Kind::Folder:
            return {};
        case engine::RegularFile::Kind::Missing:
            return engine::Status::Error("no assets folder at " + assetsDir);
        case engine::RegularFile::Kind::Regular:
            return engine::Status::Error("no assets folder at " + assetsDir + " (a file)");
        case engine::RegularFile::Kind::Other:
        case engine::RegularFile::Kind::Unreachable:
            break;
    }
    // For these two kinds the text filled in by KindOf stands in place of the bare path.
    return engine::Status::Error("no assets folder at " + why);
}

int BadInput(const std::string& message) {
    std::fprintf(stderr, "quarterturn: %s\n", message.c_str());
    return 2;
}

int RunScene(const CommandLine& given, const HeadlessHooks& hooks) {
    if (!given.logFile.empty() && !engine::Log::SetFile(given.logFile, given.logFrameNumbers))
        return BadInput("--log: cannot write " + given.logFile);
    // A headless run is a test or a level author's check: it plays on a save of its own unless
    // told otherwise, never on the player's.
    CommandLine commandLine = given;
    // Declared before the engine, so it is destroyed after it: the engine must let go of its saves
    // before their folder goes. It stays without a path when a data folder was given, which the
    // durability test below relies on.
    TemporaryFolder saves;
    if (commandLine.dataDir.empty()) {
        if (engine::Status status = saves.Make("quarterturn-run"); !status)
            return BadInput(status.Message() + " (give --data-dir)");
        commandLine.dataDir = saves.Path();
    }
    std::string assetsDir = AssetsDirOf(commandLine);
    if (engine::Status status = CheckAssetsFolder(assetsDir); !status)
        return BadInput(status.Message());

    engine::Engine engine(engine::EngineOptions{assetsDir, true, commandLine.endsProcess});
    if (!engine.ProjectError().empty())
        return BadInput(engine.ProjectError());
    if (engine::Status status = InstallGameLayers(engine, commandLine, true); !status)
        return BadInput(status.Message());
    // The run's own folder goes when it ends: its saves need not wait for the disk.
    if (!saves.Path().empty())
        if (toolkit::SaveProfiles* profiles = toolkit::SaveProfiles::Find())
            profiles->SetDurable(false);
    engine::Renderer* renderer = engine.GetSubsystem<engine::Renderer>();
    // Set before the prepare hook and the scene load, so both already meet the requested screen
    // size.
    if (renderer)
        renderer->SetScreenSize(commandLine.screenshotWidth, commandLine.screenshotHeight);
    if (hooks.prepare)
        if (engine::Status status = hooks.prepare(engine); !status)
            return BadInput(status.Message());
    if (engine::Status status = LoadSceneArgument(engine, commandLine.scene); !status)
        return BadInput(status.Message());

    // Without a renderer this block returns, which is why the Screenshot call further down can use
    // the pointer unchecked.
    if (!commandLine.screenshotFile.empty()) {
        // Only the last frame is drawn: the picture is all a headless run needs of the GPU.
        if (!renderer ||
            !renderer->StartOffscreen(commandLine.screenshotWidth, commandLine.screenshotHeight))
            return BadInput("--screenshot: no offscreen graphics on this machine");
        renderer->SetDrawEveryFrame(false);
    }
    // The script is handed over once the scene is loaded and before the run's own frames, so its
    // presses meet the finished scene.
    if (!commandLine.inputFile.empty()) {
        engine::InputScript script;
        if (engine::Status status = engine::InputScript::LoadFile(commandLine.inputFile, script);
            !status)
            return BadInput(status.Message());
        engine.GetSubsystem<engine::Input>()->Play(std::move(script));
    }

    if (hooks.run)
        hooks.run(engine);
    else
        engine.RunHeadlessFrames(FramesToRun(commandLine));
    // The code is kept rather than returned at once, so the screenshot and the dump are written
    // even when the hook reports failure. If writing either one fails, 2 replaces it.
    const int exitCode = hooks.finish ? hooks.finish(engine) : 0;

    if (!commandLine.screenshotFile.empty()) {
        if (engine::Status status = renderer->Screenshot(commandLine.screenshotFile); !status)
            return BadInput(status.Message());
    }

    if (!commandLine.dumpStateFile.empty() &&
        !WriteText(commandLine.dumpStateFile, engine::DumpStateText(engine)))
        return BadInput("--dump-state: cannot write " + commandLine.dumpStateFile);
    engine::Log::SetFile({});
    return exitCode;
}

}  // namespace app
