/*
 * Holds an object's components and keeps its effective active state in step with its parents,
 * telling the World when either changes. That state is cached in activeInHierarchy_ and worked out
 * again when the own flag or the parent changes, from the object down through its subtree. Until
 * the object is committed it stays inactive, and components attached to it are stored without
 * being registered.
 */
#include "engine/scene/Object.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/ComponentTypeLookup.h"
#include "engine/scene/World.h"

namespace engine {

Object::Object(World& world, std::string name, uint64_t sequence)
    : world_(world), name_(std::move(name)), sequence_(sequence), transform_(*this) {}

Object::~Object() {
    // In order, each one gone before the next goes, so that a destructor that looks at its
    // neighbours (a body telling the physics of its colliders) finds only live ones or none.
    for (auto& component : components_)
        component.reset();
}

void Object::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error(Path() + ": layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    if (layer == layer_)
        return;
    layer_ = layer;
    transform_.NotifyListeners();
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

// The flag of the topmost ancestor decides; one set on a child has no effect while it has a
// parent.
bool Object::KeptAcrossLoads() const {
    const Object* top = this;
    while (top->transform_.Parent())
        top = &top->transform_.Parent()->GetObject();
    return top->keepAcrossLoads_;
}

std::string Object::Path() const {
    std::string path = name_;
    for (const Transform* t = transform_.Parent(); t; t = t->Parent())
        path = t->GetObject().Name() + "/" + path;
    return path;
}

Component& Object::AttachComponent(std::unique_ptr<Component> component,
                                   const ComponentTypeInfo& type) {
    // Taken before the pointer is moved into the list; the component itself stays where it is on
    // the heap.
    Component& added = *component;
    added.object_ = this;
    added.hooks_ = type.hooks;
    // The slot push_back is about to fill: with two components present, the new one gets index 2.
    added.indexInObject_ = static_cast<uint32_t>(components_.size());
    if (const ComponentTypeLookup* types = world_.ComponentTypes()) {
        if (const ComponentType* registered = types->FindType(type.type)) {
            added.type_ = registered;
            added.executionOrder_ = registered->executionOrder;
        }
    }
    components_.push_back(std::move(component));
    if (committed_) {
        world_.RegisterComponent(added);
        // An inactive object's component is registered but not activated.
        if (activeInHierarchy_ && !destroying_)
            world_.ActivateComponent(added);
    }
    return added;
}

void Object::OnParentChanged() {
    RefreshActiveInHierarchy();
}

void Object::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.Parent();
    bool parentActive = parent ? parent->GetObject().activeInHierarchy_ : true;
    // A child whose own flag is true under an inactive parent gets false here, yet keeps its own
    // flag for when the parent returns.
    bool active = committed_ && activeSelf_ && parentActive;
    if (active != activeInHierarchy_) {
        // Stored before the world is told, so hooks see the new state and a nested refresh does
        // not report the same change twice.
        activeInHierarchy_ = active;
        world_.OnActiveInHierarchyChanged(*this, active);
    }
    // Copy: hooks run by the change may reparent children.
    std::vector<Transform*> children = transform_.Children();
    // Children read this object's cached flag, so they must come after it is updated.
    for (Transform* child : children)
        child->GetObject().RefreshActiveInHierarchy();
}

}  // namespace engine
