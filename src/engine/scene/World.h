#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/RoutineScheduler.h"

namespace engine {

class Component;
class ComponentTypeLookup;
class Object;
class Transform;

// All live objects and the per-pass hook lists: creation, activation, finding, deferred
// destruction and the lifecycle passes that the main loop calls (DESIGN.md sections 4 and 6).
// Owns every object. Scene order is depth-first over the top-level objects in order; hook passes
// run by execution order, then by creation order (equal to file order within a scene file).
// Main thread only.
class World {
public:
    // `types` names the components attached here and gives their execution order; it outlives
    // the world. Without it every component runs at order 0 and has no type name.
    explicit World(const ComponentTypeLookup* types = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Creates a live object at the top level (or under `parent`, local placement identity).
    Object& CreateObject(std::string name, Transform* parent = nullptr);

    // Marks the object and its subtree for destruction at the end of this frame; every later
    // hook of the frame skips them. Repeated calls do nothing.
    void Destroy(Object& object);
    // Destroys the object once `seconds` of game time have passed (at that frame's end).
    void Destroy(Object& object, double seconds);
    // Removes one component at the end of the frame.
    void Destroy(Component& component);
    // Runs OnDisable and OnDestroy and deletes the subtree now. Never call it on the object whose
    // hook is running, nor on one above it: it would be deleted under its own hook (asserts; use
    // Destroy there).
    void DestroyNow(Object& object);
    // Keeps a top-level object (moved to the top level if needed) through scene loads.
    void KeepAcrossLoads(Object& object);

    // The first active object with this name in scene order, or null.
    Object* Find(std::string_view name, bool includeInactive = false) const;
    // The object at a path of names from the top level ("Geometry/Switch"), active or not; the
    // rule is ObjectPath's.
    Object* FindPath(std::string_view path) const;
    // Every active object with this tag, in scene order.
    std::vector<Object*> FindAllWithTag(std::string_view tag) const;
    Object* FindWithTag(std::string_view tag) const;
    // Every component of type T on active objects, in scene order.
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const;
    template <class T>
    T* FindFirst(bool includeInactive = false) const;
    // Every object in scene order (depth first), active or not.
    std::vector<Object*> AllObjects() const;
    const std::vector<Transform*>& RootTransforms() const { return roots_; }
    size_t ObjectCount() const { return objects_.size(); }

    RoutineScheduler& Routines() { return routines_; }
    const ComponentTypeLookup* ComponentTypes() const { return types_; }

    // The singleton rule: the first live instance of T wins and is kept across scene loads;
    // a later candidate has its whole object destroyed and gets false. Call it from Awake.
    template <class T>
    bool ClaimSingleton(T& candidate);
    // The live singleton of type T, or null.
    template <class T>
    T* Singleton() const;

    // The passes, called by the main loop in this order within a frame.
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    // Deferred and due delayed destruction.
    void ProcessDestruction(double now);
    // Destroys every object that is not kept across loads (a scene change).
    void DestroySceneObjects();

    // Loader support: staged objects are built, filled in and linked without any hook, then
    // committed together (Awake and OnEnable in scene order) or discarded without a trace.
    Object& CreateStagedObject(std::string name, Transform* parent);
    void CommitStaged(const std::vector<Object*>& roots);
    void DiscardStaged(const std::vector<Object*>& roots);

private:
    friend class Object;
    friend class Transform;
    friend class Component;

    struct HookEntry {
        int order;
        uint64_t sequence;
        uint32_t index;
        Component* component;
    };
    struct HookList {
        std::vector<HookEntry> entries;
        std::vector<HookEntry> pending;
        bool needsCompaction = false;
    };

    void AddRoot(Transform& transform);
    void RemoveRoot(Transform& transform);
    void RegisterComponent(Component& component);
    void UnregisterComponent(Component& component);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void OnActiveInHierarchyChanged(Object& object, bool active);
    void QueueStart(Component& component);
    void RunPass(HookList& list, void (Component::*hook)());
    void MarkDestroying(Object& object);
    void DestroyTree(Object& object);
    void DeleteObject(Object& object);
    void DeleteComponent(Component& component);
    void CollectDepthFirst(Transform& transform, std::vector<Object*>& out) const;
    // Calls `visit` on every object in scene order until it returns true; whether it did. The
    // searches walk the tree itself rather than a list of every object made for each of them.
    template <class Visit>
    bool VisitDepthFirst(Visit&& visit) const;
    template <class Visit>
    static bool VisitDepthFirst(const Transform& transform, Visit& visit);
    // Whether a hook of `object` or of an object under it is on the call stack.
    bool HookRunsIn(const Object& object) const;

    // Marks a hook of `object` as running while it lives (builds with assertions only).
    class RunningHook;

    const ComponentTypeLookup* types_ = nullptr;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Transform*> roots_;
    HookList update_, lateUpdate_, fixedUpdate_;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Object>> pendingDestroy_;
    std::vector<Ref<Component>> pendingComponentDestroy_;
    struct DelayedDestroy {
        Ref<Object> object;
        double time;
    };
    std::vector<DelayedDestroy> delayedDestroy_;
    RoutineScheduler routines_;
    std::unordered_map<std::type_index, Ref<Component>> singletons_;
    uint64_t nextSequence_ = 1;
    // Objects whose hooks are on the call stack, innermost last; kept where assertions are on.
    std::vector<const Object*> runningHooks_;
};

}  // namespace engine

#include "engine/scene/Object.h"

namespace engine {

template <class Visit>
bool World::VisitDepthFirst(Visit&& visit) const {
    for (const Transform* root : roots_)
        if (VisitDepthFirst(*root, visit))
            return true;
    return false;
}

template <class Visit>
bool World::VisitDepthFirst(const Transform& transform, Visit& visit) {
    if (visit(transform.GetObject()))
        return true;
    for (const Transform* child : transform.Children())
        if (VisitDepthFirst(*child, visit))
            return true;
    return false;
}

template <class T>
std::vector<T*> World::FindAll(bool includeInactive) const {
    std::vector<T*> result;
    VisitDepthFirst([&](Object& object) {
        if (includeInactive || object.ActiveInHierarchy())
            object.AppendComponents(result);
        return false;
    });
    return result;
}

template <class T>
bool World::ClaimSingleton(T& candidate) {
    Ref<Component>& holder = singletons_[typeid(T)];
    Component* current = holder.Get();
    if (current && current != &candidate && !current->GetObject().IsDestroying()) {
        Destroy(candidate.GetObject());
        return false;
    }
    holder.Reset(&candidate);
    KeepAcrossLoads(candidate.GetObject());
    return true;
}

template <class T>
T* World::Singleton() const {
    auto it = singletons_.find(typeid(T));
    if (it == singletons_.end())
        return nullptr;
    return static_cast<T*>(it->second.Get());
}

template <class T>
T* World::FindFirst(bool includeInactive) const {
    T* found = nullptr;
    VisitDepthFirst([&](Object& object) {
        if (includeInactive || object.ActiveInHierarchy())
            found = object.GetComponent<T>();
        return found != nullptr;
    });
    return found;
}

}  // namespace engine
