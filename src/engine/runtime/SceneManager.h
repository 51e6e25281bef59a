#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Event.h"
#include "engine/core/Status.h"

namespace engine {

class Engine;

// Loads scenes by name or build index (the build list in assets/project.json), replacing the
// current scene at the end of the frame. A load is checked and built at the call, so a bad file is
// reported at once and the current scene plays on; the swap itself happens after the frame's
// deferred destruction. Owned by the Engine; main thread only.
class SceneManager {
public:
    explicit SceneManager(Engine& engine);

    // Asks for the scene `name` of the build list; the error names the scene or the file.
    Status LoadScene(std::string_view name);
    Status LoadScene(int buildIndex);
    // Loads a scene file outside the build list (tools and tests); its name is the file's stem.
    Status LoadSceneFile(const std::string& file);
    // Loads a scene from JSON text, named `name` (tests, levels made in the game).
    Status LoadSceneText(const std::string& text, const std::string& name);
    // Asks for the scene playing now once more, from where it came (the build list, its file or
    // its text); fails before the first load.
    Status ReloadActiveScene();

    // The scene playing now ("" before the first load) and its build index (-1 outside the list).
    const std::string& ActiveSceneName() const { return activeName_; }
    int ActiveSceneIndex() const { return activeIndex_; }
    bool LoadPending() const { return pending_.has_value(); }

    // The file path of a scene of the build list.
    std::string ScenePath(std::string_view name) const;

    // Raised after a new scene's objects have woken (their Awake and OnEnable ran).
    Event<> sceneLoaded;

    // Called by the engine at the end of the frame: swaps in the requested scene.
    void ApplyPendingLoad();

private:
    Status Request(const std::string& text, const std::string& file, std::string name, int index,
                   bool isText);

    // Where a scene came from, so that it can be asked for again.
    struct Source {
        std::string text;
        std::string file;
        bool isText = false;
    };
    struct PendingLoad {
        StagedObjects objects;
        std::string name;
        int index = -1;
        Source source;
    };
    Engine& engine_;
    std::optional<PendingLoad> pending_;
    std::optional<Source> activeSource_;
    std::string activeName_;
    int activeIndex_ = -1;
};

}  // namespace engine
