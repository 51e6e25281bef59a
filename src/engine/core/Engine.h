#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/core/Time.h"

namespace engine {

class AssetDatabase;
class ComponentRegistry;
class Project;
class SceneManager;
class World;

// How an engine is set up.
struct EngineOptions {
    // The folder holding project.json, scenes/, templates/, data/, audio/.
    std::string assetsDir;
    // Headless runs advance exactly 1/target seconds per frame and open no window.
    bool headless = true;
};

// The running engine: owns the world, the scene manager, the asset database, the component
// registry, the project settings, game time and the subsystems, and runs the frame loop of
// DESIGN.md section 6. One engine exists at a time; Get() returns it (the engine's own singleton).
// Main thread only.
class Engine {
public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that exists now; asserts that there is one.
    static Engine& Get();
    static bool Exists();

    World& GetWorld() { return *world_; }
    SceneManager& Scenes() { return *scenes_; }
    AssetDatabase& Assets() { return *assets_; }
    ComponentRegistry& Registry() { return *registry_; }
    const Project& GetProject() const { return *project_; }
    Time::State& TimeState() { return time_; }
    const EngineOptions& Options() const { return options_; }
    // The error met reading assets/project.json, or empty.
    const std::string& ProjectError() const { return projectStatus_; }

    // Adds a subsystem; hooks run in the order subsystems were added.
    template <class T>
    T& AddSubsystem(std::unique_ptr<T> subsystem) {
        T& added = *subsystem;
        subsystemsByType_[typeid(T)] = subsystem.get();
        subsystems_.push_back(std::move(subsystem));
        return added;
    }
    // The subsystem of type T, or null.
    template <class T>
    T* GetSubsystem() const {
        auto it = subsystemsByType_.find(typeid(T));
        return it == subsystemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Runs one frame of `deltaSeconds` (headless runs pass 1/target).
    void RunFrame(double deltaSeconds);
    // Runs one frame of exactly 1/target seconds.
    void RunHeadlessFrame();
    void RunHeadlessFrames(int count);

    // Whether something asked the game to end (the windowed loop stops).
    bool QuitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

private:
    void RunFixedSteps();

    EngineOptions options_;
    Time::State time_;
    std::unique_ptr<Project> project_;
    std::unique_ptr<ComponentRegistry> registry_;
    std::unique_ptr<AssetDatabase> assets_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::unordered_map<std::type_index, Subsystem*> subsystemsByType_;
    bool quitRequested_ = false;
    std::string projectStatus_;
};

}  // namespace engine
