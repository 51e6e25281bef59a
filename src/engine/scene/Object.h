#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Trackable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class World;

// A scene object: name, tag, layer, active flag, one Transform and the components it owns.
// Objects are created only by the World (scene loading, template instantiation, CreateObject)
// and deleted only by it (Destroy at the end of the frame, DestroyNow at once). Lifecycle order:
// DESIGN.md section 4.
class Object : public Trackable {
public:
    Object(World& world, std::string name, uint64_t sequence);
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Tag text; "Untagged" by default.
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // Physics layer, 0..31, named in assets/project.json.
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    // The object's own flag.
    bool ActiveSelf() const { return activeSelf_; }
    // Active itself, under active parents, and part of the live scene.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Sets the own flag; deactivating runs OnDisable on this subtree and stops its routines,
    // activating runs Awake (first time) and OnEnable.
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    World& GetWorld() const { return world_; }

    // Adds a component of type T (default-constructed). On a live object its Awake and OnEnable
    // run before this returns.
    template <class T>
    T& AddComponent();

    // The first component of type T (or derived), or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_)
            if (auto* typed = dynamic_cast<T*>(component.get()))
                return typed;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        AppendComponents(result);
        return result;
    }
    // The same onto the end of `out`.
    template <class T>
    void AppendComponents(std::vector<T*>& out) const {
        for (const auto& component : components_)
            if (auto* typed = dynamic_cast<T*>(component.get()))
                out.push_back(typed);
    }
    // Self first, then children depth-first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Self first, then up the parent chain.
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Creation order; objects of one scene file are created in file order.
    uint64_t Sequence() const { return sequence_; }
    // Whether Destroy has been called on it (or a parent); it is gone at the end of the frame.
    bool IsDestroying() const { return destroying_; }
    // Whether it survives scene loads.
    bool KeptAcrossLoads() const;
    // Names from the top level down, joined by '/'.
    std::string Path() const;

private:
    friend class World;
    friend class Transform;
    friend class SceneLoader;
    friend class Component;

    Component& AttachComponent(std::unique_ptr<Component> component, const ComponentTypeInfo& type);
    // GetComponentsInChildren onto one list, so that no list is made for each object below.
    template <class T>
    void AppendComponentsInChildren(bool includeInactive, std::vector<T*>& out) const;
    void OnParentChanged();
    void RefreshActiveInHierarchy();

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool committed_ = false;  // false while staged by a loader
    bool destroying_ = false;
    bool keepAcrossLoads_ = false;
    uint64_t sequence_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T& Object::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T&>(AttachComponent(std::make_unique<T>(), ComponentTypeInfo::Of<T>()));
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && committed_)
        return nullptr;
    if (T* own = GetComponent<T>())
        return own;
    for (Transform* child : transform_.Children())
        if (T* found = child->GetObject().GetComponentInChildren<T>(includeInactive))
            return found;
    return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> result;
    AppendComponentsInChildren(includeInactive, result);
    return result;
}

template <class T>
void Object::AppendComponentsInChildren(bool includeInactive, std::vector<T*>& out) const {
    if (!includeInactive && !activeInHierarchy_ && committed_)
        return;
    AppendComponents(out);
    for (Transform* child : transform_.Children())
        child->GetObject().AppendComponentsInChildren(includeInactive, out);
}

template <class T>
T* Object::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->Parent())
        if (T* found = t->GetObject().GetComponent<T>())
            return found;
    return nullptr;
}

}  // namespace engine
