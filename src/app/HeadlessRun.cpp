#include "app/HeadlessRun.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/BootLaunch.h"
#include "app/Registration.h"
#include "engine/assets/Project.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/StateDump.h"

namespace app {
namespace {

// A scene argument is a build-list name, or else a file; the boot opens it (BootLaunch.h).
engine::Status LoadSceneArgument(engine::Engine& engine, const std::string& scene) {
    engine::Status status = OpenThroughBoot(engine, scene);
    if (!status)
        return status;
    engine.Scenes().ApplyPendingLoad();
    return FinishBoot(engine);
}

int FramesToRun(const CommandLine& commandLine) {
    if (commandLine.frames)
        return *commandLine.frames;
    if (commandLine.seconds)
        return static_cast<int>(
            std::ceil(*commandLine.seconds * engine::Time::TargetFrameRate() - 1e-9));
    return 1;
}

bool WriteText(const std::string& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace

std::string AssetsDirOf(const CommandLine& commandLine) {
    if (!commandLine.assetsDir.empty())
        return commandLine.assetsDir;
    if (const char* fromEnvironment = std::getenv("QUARTERTURN_ASSETS"))
        return fromEnvironment;
    return QT_DEFAULT_ASSETS_DIR;
}

int BadInput(const std::string& message) {
    std::fprintf(stderr, "quarterturn: %s\n", message.c_str());
    return 2;
}

int RunScene(const CommandLine& commandLine) {
    if (!commandLine.logFile.empty() &&
        !engine::Log::SetFile(commandLine.logFile, commandLine.logFrameNumbers))
        return BadInput("--log: cannot write " + commandLine.logFile);
    std::string assetsDir = AssetsDirOf(commandLine);
    if (!std::filesystem::is_directory(assetsDir))
        return BadInput("no assets folder at " + assetsDir);

    engine::Engine engine(engine::EngineOptions{assetsDir, true});
    if (!engine.ProjectError().empty())
        return BadInput(engine.ProjectError());
    InstallGameLayers(engine, commandLine, true);
    engine::Renderer* renderer = engine.GetSubsystem<engine::Renderer>();
    if (renderer)
        renderer->SetScreenSize(commandLine.screenshotWidth, commandLine.screenshotHeight);
    if (engine::Status status = LoadSceneArgument(engine, commandLine.scene); !status)
        return BadInput(status.Message());

    if (!commandLine.screenshotFile.empty()) {
        // Only the last frame is drawn: the picture is all a headless run needs of the GPU.
        if (!renderer ||
            !renderer->StartOffscreen(commandLine.screenshotWidth, commandLine.screenshotHeight))
            return BadInput("--screenshot: no offscreen graphics on this machine");
        renderer->SetDrawEveryFrame(false);
    }
    if (!commandLine.inputFile.empty()) {
        engine::InputScript script;
        if (engine::Status status = engine::InputScript::LoadFile(commandLine.inputFile, script);
            !status)
            return BadInput(status.Message());
        engine.GetSubsystem<engine::Input>()->Play(std::move(script));
    }

    engine.RunHeadlessFrames(FramesToRun(commandLine));

    if (!commandLine.screenshotFile.empty()) {
        if (engine::Status status = renderer->Screenshot(commandLine.screenshotFile); !status)
            return BadInput(status.Message());
    }

    if (!commandLine.dumpStateFile.empty() &&
        !WriteText(commandLine.dumpStateFile, engine::DumpStateText(engine)))
        return BadInput("--dump-state: cannot write " + commandLine.dumpStateFile);
    engine::Log::SetFile({});
    return 0;
}

}  // namespace app
