#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Assert.h"
#include "engine/core/Routine.h"
#include "engine/core/Trackable.h"

namespace engine {

class Object;
class Transform;
class Collider;
struct ControllerHit;

// Which per-pass hooks a component type overrides, so the loop visits only those.
enum HookBits : uint32_t {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookFixedUpdate = 1u << 2,
};

class Component;

// What the world needs to know of a component's concrete type when it is attached.
struct ComponentTypeInfo {
    std::type_index type = typeid(void);
    uint32_t hooks = 0;

    template <class T>
    static ComponentTypeInfo Of();
};

// The base of all behaviour. Every hook is optional; the order in which they run is DESIGN.md
// sections 4 and 6. A component belongs to one Object and lives as long as it (or until it is
// destroyed itself). Constructors run before the component is attached: use Awake for anything
// that needs the object.
class Component : public Trackable {
public:
    Component() = default;
    ~Component() override;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // The owning object; asserts that the component is attached (not in its constructor).
    Object& GetObject() const {
        QT_ASSERT(object_, "a component reached its object before it was attached (use Awake)");
        return *object_;
    }
    Transform& GetTransform() const;

    // Disabled components get no Start, Update, LateUpdate or FixedUpdate.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an active object, and not being destroyed.
    bool IsActiveAndEnabled() const;
    // The registered type name, or empty for unregistered types.
    const std::string& TypeName() const;

    // Runs the routine's first step now and the rest as its waits allow; it stops when this
    // component's object is destroyed or deactivated. Starting on an inactive object logs an
    // error and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnControllerColliderHit(const ControllerHit&) {}

    // Adds run-time state to a state dump beyond the registered fields; optional.
    virtual void DumpState(nlohmann::json&) const {}

private:
    friend class Object;
    friend class World;

    Object* object_ = nullptr;
    const struct ComponentType* type_ = nullptr;
    uint32_t hooks_ = 0;
    int executionOrder_ = 0;
    uint32_t indexInObject_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool destroying_ = false;
};

template <class T>
ComponentTypeInfo ComponentTypeInfo::Of() {
    ComponentTypeInfo info;
    info.type = typeid(T);
    // A hook counts as overridden when &T::Hook no longer names Component's own.
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
        info.hooks |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        info.hooks |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        info.hooks |= kHookFixedUpdate;
    return info;
}

}  // namespace engine
