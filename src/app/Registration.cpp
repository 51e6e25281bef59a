#include "app/Registration.h"

#include <cstdlib>
#include <filesystem>

#include "app/HeadlessRun.h"
#include "app/HouseAdScreen.h"
#include "app/ProcessProver.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "game/GameComponents.h"
#include "game/editor/EditorSession.h"
#include "game/services/GameServices.h"
#include "toolkit/Toolkit.h"

namespace app {

std::string DataDirOf(const CommandLine& commandLine) {
    if (!commandLine.dataDir.empty())
        return commandLine.dataDir;
    // The per-user data folder of the desktop (XDG); phones give the app its own.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (std::filesystem::path(xdg) / "quarterturn").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (std::filesystem::path(home) / ".local" / "share" / "quarterturn").string();
    return ".";
}

engine::Status InstallGameLayers(engine::Engine& engine, const CommandLine& commandLine,
                                 bool headless) {
    if (engine::Status status =
            toolkit::Install(engine, {DataDirOf(commandLine), commandLine.profile});
        !status)
        return status;
    engine::Time::SetLocalClockOffset(commandLine.clockOffsetSeconds);
    game::RegisterGameComponents(engine.Registry());
    game::ServiceOptions services;
    services.ads = commandLine.adsMode;
    services.analytics = commandLine.analyticsMode;
    services.dataDir = DataDirOf(commandLine);
    services.deterministic = headless;
    // Windows show house adverts until the player closes them; headless runs close them at once.
    if (!headless)
        services.presenter = std::make_shared<HouseAdScreen>();
    engine.AddSubsystem(std::make_unique<game::GameServices>(std::move(services)));
    // However the editor is reached (the level select, My levels, `quarterturn edit`), what it
    // saves is proved in a process of its own.
    engine.AddSubsystem(std::make_unique<game::EditorSession>())
        .SetProver(ProcessProver::Make(AssetsDirOf(commandLine)));
    return {};
}

}  // namespace app
