/*
 * Keeps track of the one custom level being played and what happens when it ends. Begin stores the
 * scene name, title and handlers, Plays tells whether a scene is that level, and ReachedGoal or
 * Leave runs the matching handler or, without one, loads the level select. Neither of them calls
 * End, so the state stays until End or the next Begin.
 */
#include "game/flow/CustomLevelPlay.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"

namespace game {
namespace {

constexpr const char* kLevelSelect = "LevelSelect";

void LoadLevelSelect() {
    if (engine::Status status = engine::Engine::Get().Scenes().LoadScene(kLevelSelect); !status)
        engine::Log::Error(status.Message());
}

}  // namespace

CustomLevelPlay& CustomLevelPlay::Require() {
    engine::Engine& engine = engine::Engine::Get();
    if (CustomLevelPlay* existing = engine.GetSubsystem<CustomLevelPlay>())
        return *existing;
    return engine.AddSubsystem(std::make_unique<CustomLevelPlay>());
}

// Unlike Require, this does not create the subsystem, and it can be called when there is no
// engine.
CustomLevelPlay* CustomLevelPlay::Find() {
    return engine::Engine::Exists() ? engine::Engine::Get().GetSubsystem<CustomLevelPlay>()
                                    : nullptr;
}

std::string CustomLevelPlay::SceneNameFor(std::string_view levelName) {
    return "Custom:" + std::string(levelName);
}

void CustomLevelPlay::Begin(std::string sceneName, Handlers handlers, std::string title) {
    sceneName_ = std::move(sceneName);
    handlers_ = std::move(handlers);
    constexpr std::string_view kPrefix = "Custom:";
    // An empty title is made from the scene name, which must be stored by now: "Custom:Maze" gives
    // "Maze", and a name without the prefix is used whole.
    if (title.empty())
        title = sceneName_.starts_with(kPrefix) ? sceneName_.substr(kPrefix.size()) : sceneName_;
    title_ = std::move(title);
}

void CustomLevelPlay::End() {
    sceneName_.clear();
    title_.clear();
    handlers_ = {};
}

bool CustomLevelPlay::Plays(std::string_view sceneName) const {
    // The first test keeps an empty scene name from matching while no level is set.
    return !sceneName_.empty() && sceneName == sceneName_;
}

void CustomLevelPlay::ReachedGoal(double seconds) {
    // The handler may begin another custom level; it runs on a copy of itself.
    std::function<void(double)> goal = handlers_.goal;
    if (goal)
        goal(seconds);
    else
        LoadLevelSelect();
}

void CustomLevelPlay::Leave() {
    // Copied as in ReachedGoal: a handler that calls End or Begin replaces handlers_ and would
    // otherwise destroy itself while running.
    std::function<void()> leave = handlers_.leave;
    if (leave)
        leave();
    else
        LoadLevelSelect();
}

}  // namespace game
