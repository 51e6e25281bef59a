// Any bytes as a scene file, loaded with the game's own assets, templates and component types:
// refused with one message, or loaded and played for a few frames. Never a crash. On the way,
// the quick reader of game files must read each text into what the JSON library reads from it,
// or leave it to the library.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "app/CommandLine.h"
#include "app/Registration.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/detail/WellFormedJson.h"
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

// The library's document of `text`, read as the game's files are read when the quick reader
// refuses them; null when it refuses too.
bool LibraryReads(const std::string& text, nlohmann::json& out) {
    out = nlohmann::json::parse(text, nullptr, false);
    return !out.is_discarded();
}

// The same values of the same types (the library calls 1, 1u and 1.0 equal).
bool Same(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.type() != b.type() || a.size() != b.size())
        return false;
    if (!a.is_structured())
        return a.dump() == b.dump();
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if ((a.is_object() && i.key() != j.key()) || !Same(*i, *j))
            return false;
    return true;
}

// The document with every list and object inside its root emptied: what an outline holds.
nlohmann::json Outline(const nlohmann::json& whole) {
    nlohmann::json outline = whole;
    if (outline.is_structured())
        for (nlohmann::json& value : outline)
            if (value.is_structured())
                value = nlohmann::json(value.type());
    return outline;
}

void CheckQuickReader(const std::string& text) {
    nlohmann::json quick;
    const bool read =
        engine::assets_detail::ReadWellFormedJson(text, quick, engine::JsonFile::kMaxDepth);
    // The outline refuses exactly what the whole read refuses.
    nlohmann::json outline;
    if (engine::assets_detail::ReadWellFormedJsonOutline(text, outline,
                                                         engine::JsonFile::kMaxDepth) != read)
        std::abort();
    if (!read)
        return;
    nlohmann::json library;
    if (!LibraryReads(text, library) || !Same(quick, library) || !Same(outline, Outline(library)))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Game* game = new Game();  // one engine for the whole run, as the game has
    engine::SceneManager& scenes = game->engine.Scenes();
    const std::string text = fuzz::Text(data, size);
    CheckQuickReader(text);
    if (scenes.LoadSceneText(text, "Fuzz")) {
        scenes.ApplyPendingLoad();
        game->engine.RunHeadlessFrames(3);
    }
    return 0;
}
