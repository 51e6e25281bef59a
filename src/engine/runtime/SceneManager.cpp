/*
 * Turns each kind of scene request into a staged set of objects and later swaps it in. The public
 * loaders only work out a file, name and build index, then meet in Request, which stages the
 * objects and holds them in pending_. The engine calls ApplyPendingLoad near the end of a frame,
 * and only there do the active name, index and source change.
 */
#include "engine/runtime/SceneManager.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Project.h"
#include "engine/core/RegularFile.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/World.h"

namespace engine {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

std::string SceneManager::ScenePath(std::string_view name) const {
    return engine_.Assets().FilePath("scenes/" + std::string(name), ".json");
}

Status SceneManager::LoadScene(std::string_view name) {
    std::optional<int> index = engine_.GetProject().SceneIndex(name);
    if (!index)
        return Status::Error("scene \"" + std::string(name) + "\" is not in " +
                             engine_.GetProject().BuildListName());
    return Request({}, ScenePath(name), std::string(name), *index, false);
}

Status SceneManager::LoadScene(int buildIndex) {
    const std::vector<std::string>& scenes = engine_.GetProject().Scenes();
    // With three scenes, 0 to 2 pass while -1 and 3 return the error.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size()))
        return Status::Error("no scene at build index " + std::to_string(buildIndex) + " (" +
                             engine_.GetProject().BuildListName() + " has " +
                             std::to_string(scenes.size()) + ")");
    return Request({}, ScenePath(scenes[buildIndex]), scenes[buildIndex], buildIndex, false);
}

Status SceneManager::LoadSceneFile(const std::string& file) {
    std::string name = std::filesystem::path(file).stem().string();
    // "levels/cave.json" gives the name "cave"; if the build list has that name its index is used,
    // otherwise -1.
    return Request({}, file, name, engine_.GetProject().SceneIndex(name).value_or(-1), false);
}

Status SceneManager::LoadSceneText(const std::string& text, const std::string& name) {
    // The made-up file name is only a label here: isText keeps Request from looking for it on
    // disk.
    return Request(text, name + ".json", name, engine_.GetProject().SceneIndex(name).value_or(-1),
                   true);
}

Status SceneManager::Request(const std::string& text, const std::string& file, std::string name,
                             int index, bool isText) {
    SceneLoader loader(engine_.GetWorld(), engine_.Registry(), engine_.Assets(),
                       engine_.GetProject());
    // Staged in a local, so a failure below returns with pending_ as it was and an earlier good
    // request still goes ahead.
    StagedObjects staged;
    if (isText) {
        nlohmann::json scene;
        std::string error;
        if (!AssetDatabase::ParseJson(text, file, scene, error))
            return Status::Error(error);
        if (Status status = loader.Stage(scene, file, staged); !status)
            return status;
    } else {
        if (RegularFile::KindOf(file) == RegularFile::Kind::Missing)
            return Status::Error("scene \"" + name + "\": no file " +
                                 engine_.Assets().DisplayPath(file));
        if (Status status = loader.StageFile(file, staged); !status)
            return status;
    }
    // A later request in the same frame wins; the earlier one is dropped untouched.
    pending_.reset();
    pending_ = PendingLoad{std::move(staged), std::move(name), index, Source{text, file, isText}};
    return {};
}

Status SceneManager::ReloadActiveScene() {
    if (!activeSource_)
        return Status::Error("no scene has been loaded yet");
    Source source = *activeSource_;
    return Request(source.text, source.file, activeName_, activeIndex_, source.isText);
}

void SceneManager::ApplyPendingLoad() {
    if (!pending_)
        return;
    // Taken out before the swap, so a load requested while the new objects wake, or by a
    // sceneLoaded handler, stays in pending_ for the next frame.
    PendingLoad load = std::move(*pending_);
    pending_.reset();
    engine_.GetWorld().DestroySceneObjects();
    // Set before Commit so that waking components already see the new scene's name and index.
    activeName_ = load.name;
    activeIndex_ = load.index;
    activeSource_ = std::move(load.source);
    load.objects.Commit();
    sceneLoaded.Raise();
}

}  // namespace engine
