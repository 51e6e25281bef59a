#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/core/Subsystem.h"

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
    // The engine is the process's last work (a command's one engine): when it goes, the scene's
    // objects and the subsystems still shut down in order (saves, the analytics file, devices,
    // each object's Ref), but the asset database's caches, the component registry and the
    // project settings, plain data that nothing reads again, are left for the process's exit to
    // take back instead of being freed piece by piece (a template's JSON is thousands of
    // allocations, the registry a function per field). Off for engines that share their process
    // (tests, benchmarks): each would keep its assets until the process ends.
    bool endsWithProcess = false;
};

// The running engine: owns the world, the scene manager, the asset database, the component
// registry, the project settings, game time and the subsystems, and runs the frame loop of
// DESIGN.md section 6. One engine exists at a time; Get() returns it (the engine's own singleton).
// The rooms below the runtime see it only as its EngineContext. Main thread only.
class Engine final : public EngineContext {
public:
    explicit Engine(EngineOptions options);
    ~Engine();

    // The engine that exists now; asserts that there is one.
    static Engine& Get();
    static bool Exists() { return EngineContext::Exists(); }

    SceneManager& Scenes() { return *scenes_; }
    // False once the engine has begun to shut down (the scene manager goes first), when
    // subsystems being destroyed may no longer reach it.
    bool HasScenes() const { return scenes_ != nullptr; }
    const EngineOptions& Options() const { return options_; }
    // The error met reading assets/project.json, or empty. Not logged: the caller reports it.
    const std::string& ProjectError() const { return projectStatus_; }

    // Adds a subsystem; hooks run in the order subsystems were added.
    template <class T>
    T& AddSubsystem(std::unique_ptr<T> subsystem) {
        T& added = *subsystem;
        AddSubsystemType(typeid(T), subsystem.get());
        subsystems_.push_back(std::move(subsystem));
        return added;
    }

    // Every subsystem in the order added.
    const std::vector<std::unique_ptr<Subsystem>>& Subsystems() const { return subsystems_; }

    // Stops or restarts game time (Time::Paused): the game's pause menu. Scene loads go on, and
    // a load starts the new scene paused as well until SetPaused(false).
    void SetPaused(bool paused);
    bool Paused() const;

    // Runs one frame of `deltaSeconds` (headless runs pass 1/target).
    void RunFrame(double deltaSeconds);
    // Runs one frame of exactly 1/target seconds.
    void RunHeadlessFrame();
    void RunHeadlessFrames(int count);

private:
    void RunFixedSteps();

    EngineOptions options_;
    std::unique_ptr<Project> ownedProject_;
    std::unique_ptr<ComponentRegistry> ownedRegistry_;
    std::unique_ptr<AssetDatabase> ownedAssets_;
    std::unique_ptr<World> ownedWorld_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::string projectStatus_;
};

}  // namespace engine
