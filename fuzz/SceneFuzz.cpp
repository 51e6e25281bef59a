// Any bytes as a scene file, loaded with the game's own assets, templates and component types:
// refused with one message, or loaded and played for a few frames. Never a crash.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "app/CommandLine.h"
#include "app/Registration.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"

namespace {

struct Game {
    Game() : engine(engine::EngineOptions{QT_DEFAULT_ASSETS_DIR, true}) {
        app::CommandLine commandLine;
        commandLine.dataDir = fuzz::ScratchFolder("fuzz-scene");
        if (!app::InstallGameLayers(engine, commandLine, true))
            std::abort();
    }
    engine::Engine engine;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Game* game = new Game();  // one engine for the whole run, as the game has
    engine::SceneManager& scenes = game->engine.Scenes();
    if (scenes.LoadSceneText(fuzz::Text(data, size), "Fuzz")) {
        scenes.ApplyPendingLoad();
        game->engine.RunHeadlessFrames(3);
    }
    return 0;
}
