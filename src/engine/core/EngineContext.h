#pragma once

#include <typeindex>
#include <unordered_map>

#include "engine/core/Time.h"

namespace engine {

class AssetDatabase;
class ComponentRegistry;
class Project;
class Subsystem;
class World;

// What the rooms of the engine below the runtime may reach of the running engine: the world,
// the project settings, the asset database, the component registry, game time, the subsystems
// by type and the quit request. The Engine (engine/runtime/Engine.h) is the only kind of
// context: it owns every part named here and fills the context in as it builds them. One exists
// at a time; Get() returns it (the engine's own singleton). Main thread only.
class EngineContext {
public:
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    // The running engine's context; asserts that an engine runs.
    static EngineContext& Get();
    static bool Exists();

    World& GetWorld() const;
    AssetDatabase& Assets() const;
    ComponentRegistry& Registry() const;
    const Project& GetProject() const;
    Time::State& TimeState() { return time_; }
    const Time::State& TimeState() const { return time_; }
    // Headless runs advance exactly 1/target seconds per frame and open no window.
    bool Headless() const { return headless_; }

    // The subsystem of type T, or null (also while the engine shuts down).
    template <class T>
    T* GetSubsystem() const {
        auto it = subsystemsByType_.find(typeid(T));
        return it == subsystemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Whether something asked the game to end (the windowed loop stops).
    bool QuitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

protected:
    explicit EngineContext(bool headless);
    ~EngineContext();

    // The Engine hands over each part once it is built; each outlives its use through here.
    void SetParts(World* world, AssetDatabase* assets, ComponentRegistry* registry,
                  const Project* project);
    void AddSubsystemType(std::type_index type, Subsystem* subsystem);
    void ClearSubsystemTypes() { subsystemsByType_.clear(); }

private:
    World* world_ = nullptr;
    AssetDatabase* assets_ = nullptr;
    ComponentRegistry* registry_ = nullptr;
    const Project* project_ = nullptr;
    Time::State time_;
    std::unordered_map<std::type_index, Subsystem*> subsystemsByType_;
    bool headless_ = true;
    bool quitRequested_ = false;
};

}  // namespace engine
