#include "app/PlayRun.h"

#include <filesystem>
#include <memory>

#include "app/BootLaunch.h"
#include "app/HeadlessRun.h"
#include "app/HouseAdScreen.h"
#include "app/Registration.h"
#include "app/Window.h"
#include "app/WindowedLoop.h"
#include "engine/assets/Project.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"

namespace app {
namespace {

engine::Status LoadFirstScene(engine::Engine& engine, const CommandLine& commandLine) {
    if (commandLine.level)
        return OpenThroughBoot(engine, "Level" + std::to_string(*commandLine.level));
    return OpenThroughBoot(engine, commandLine.scene);
}

}  // namespace

void PressBack() {
    // An advert on screen goes first; then whatever the game's screen does with back.
    if (!HouseAdScreen::CloseShown())
        engine::Screen::Back();
}

int PlayInWindow(const CommandLine& commandLine,
                 const std::function<engine::Status(engine::Engine&)>& prepare) {
    // Before anything is loaded or logged: the one line is all a player without a screen needs.
    if (std::string reason = Window::NoDisplayReason(); !reason.empty())
        return BadInput(reason);
    std::string assetsDir = AssetsDirOf(commandLine);
    if (engine::Status status = CheckAssetsFolder(assetsDir); !status)
        return BadInput(status.Message());
    if (!commandLine.logFile.empty() &&
        !engine::Log::SetFile(commandLine.logFile, commandLine.logFrameNumbers))
        return BadInput("--log: cannot write " + commandLine.logFile);
    auto engine = std::make_unique<engine::Engine>(
        engine::EngineOptions{assetsDir, false, commandLine.endsProcess});
    if (!engine->ProjectError().empty())
        return BadInput(engine->ProjectError());
    if (engine::Status status = InstallGameLayers(*engine, commandLine, false); !status)
        return BadInput(status.Message());
    if (prepare)
        if (engine::Status status = prepare(*engine); !status)
            return BadInput(status.Message());
    if (engine::Status status = LoadFirstScene(*engine, commandLine); !status)
        return BadInput(status.Message());
    engine->Scenes().ApplyPendingLoad();

    WindowOptions options;
    options.width = commandLine.windowWidth;
    options.height = commandLine.windowHeight;
    options.maxFrames = commandLine.frames.value_or(0);
    options.screenshotFile = commandLine.screenshotFile;
    engine::Input* input = engine->GetSubsystem<engine::Input>();
    engine::Audio* audio = engine->GetSubsystem<engine::Audio>();
    options.onEvent = [input](const SDL_Event& event) {
        if (input)
            input->HandleSdlEvent(event);
    };
    options.onPauseChanged = [input, audio](bool paused) {
        if (audio)
            audio->SetPaused(paused);
        // The ups of fingers held when the game went away will never come.
        if (paused && input)
            input->ReleaseAllPointers();
        // The game pauses itself too, so it comes back paused, as it was left.
        if (paused)
            engine::Screen::FocusLost();
    };
    options.onBack = [] { PressBack(); };
    return RunWindowed(std::move(engine), std::move(options));
}

}  // namespace app
