/*
 * Owns the objects and drives their components from Awake to OnDestroy. Objects are built staged,
 * then committed as a batch, which registers their components in the hook lists and activates
 * them; Start waits in a queue, and a pass calls only components that have started. Destroy marks
 * and queues, and ProcessDestruction later runs the last hooks and frees the memory. Since a hook
 * may create, disable or destroy other objects, the loops that call hooks work with Ref handles or
 * indices and check state again as they go.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/ObjectPath.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Execution order decides first, then the object's creation number, then the place within the
// object: order -10 on object 9 runs before order 0 on object 5, and there component 0 before
// component 1.
bool HookOrder(const auto& a, const auto& b) {
    if (a.order != b.order)
        return a.order < b.order;
    if (a.sequence != b.sequence)
        return a.sequence < b.sequence;
    return a.index < b.index;
}

}  // namespace

class World::RunningHook {
public:
#ifdef NDEBUG
    RunningHook(World&, const Object&) {}
#else
    RunningHook(World& world, const Object& object) : running_(world.runningHooks_) {
        running_.push_back(&object);
    }
    ~RunningHook() {
        running_.pop_back();
    }

private:
    std::vector<const Object*>& running_;
#endif
};

World::World(const ComponentTypeLookup* types) : types_(types) {}

World::~World() {
    // Delete without hooks: the engine is going away and nothing may run any more.
    routines_.Clear();
    objects_.clear();
}

Object& World::CreateObject(std::string name, Transform* parent) {
    Object& object = CreateStagedObject(std::move(name), parent);
    CommitStaged({&object});
    return object;
}

// The object is owned and counted from here on, but without a parent it stays out of roots_, so
// the searches cannot reach it until CommitStaged. The links are written directly because
// SetParent would notify listeners and call OnParentChanged.
Object& World::CreateStagedObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<Object>(*this, std::move(name), nextSequence_++);
    Object& object = *owned;
    objects_.push_back(std::move(owned));
    if (parent) {
        object.transform_.parent_ = parent;
        parent->children_.push_back(&object.transform_);
    }
    return object;
}

void World::CommitStaged(const std::vector<Object*>& roots) {
    std::vector<Object*> objects;
    for (Object* root : roots)
        CollectDepthFirst(root->GetTransform(), objects);
    // Parents come before their children in this list, so the parent's activeInHierarchy_ is final
    // when a child reads it; under an inactive parent even a child with activeSelf_ set comes out
    // inactive.
    for (Object* object : objects) {
        object->committed_ = true;
        const Transform* parent = object->transform_.Parent();
        bool parentActive = parent ? parent->GetObject().activeInHierarchy_ : true;
        object->activeInHierarchy_ = object->activeSelf_ && parentActive;
    }
    for (Object* root : roots)
        if (!root->transform_.Parent())
            roots_.push_back(&root->transform_);
    for (Object* object : objects)
        for (auto& component : object->components_)
            RegisterComponent(*component);
    // Every object of the batch is findable before the first Awake runs.
    std::vector<Ref<Object>> refs(objects.begin(), objects.end());
    // Awake and OnEnable may destroy objects, switch them off or add components. Hence the Ref for
    // each object, the index instead of an iterator, and the check repeated before each component.
    for (Ref<Object>& ref : refs) {
        Object* object = ref.Get();
        if (!object)
            continue;
        for (size_t i = 0; i < object->components_.size(); ++i) {
            if (!object->ActiveInHierarchy() || object->IsDestroying())
                break;
            Component& component = *object->components_[i];
            if (!component.destroying_)
                ActivateComponent(component);
        }
    }
}

void World::DiscardStaged(const std::vector<Object*>& roots) {
    for (Object* root : roots) {
        if (root->committed_)
            continue;
        DeleteObject(*root);
    }
}

// Entries go to pending, not straight into the sorted list, so a component registered by a hook
// cannot shift the entries of a running pass. Components of inactive objects are registered as
// well; RunPass skips them.
void World::RegisterComponent(Component& component) {
    HookEntry entry{component.executionOrder_, component.object_->sequence_,
                    component.indexInObject_, &component};
    if (component.hooks_ & kHookUpdate)
        update_.pending.push_back(entry);
    if (component.hooks_ & kHookLateUpdate)
        lateUpdate_.pending.push_back(entry);
    if (component.hooks_ & kHookFixedUpdate)
        fixedUpdate_.pending.push_back(entry);
}

void World::UnregisterComponent(Component& component) {
    for (HookList* list : {&update_, &lateUpdate_, &fixedUpdate_}) {
        for (HookEntry& entry : list->entries) {
            // A pass may be walking these entries by index, so the slot is only emptied and
            // RunPass removes it at its end. Nothing walks pending while hooks run, so there the
            // entry can go at once.
            if (entry.component == &component) {
                entry.component = nullptr;
                list->needsCompaction = true;
            }
        }
        std::erase_if(list->pending,
                      [&](const HookEntry& entry) { return entry.component == &component; });
    }
}

// Awake runs once in a component's life, even if the component is disabled, while OnEnable pairs
// with OnDisable through enabledCalled_. Each flag is set before its hook, so a nested activation
// from inside the hook does not call it twice.
void World::ActivateComponent(Component& component) {
    Object& object = *component.object_;
    RunningHook running(*this, object);
    if (!component.awoken_) {
        component.awoken_ = true;
        component.Awake();
        if (!object.ActiveInHierarchy() || object.IsDestroying() || component.destroying_)
            return;
    }
    if (component.enabled_ && !component.enabledCalled_) {
        component.enabledCalled_ = true;
        component.OnEnable();
    }
    if (component.enabled_ && !component.started_)
        QueueStart(component);
}

// Without a matching OnEnable there is nothing to undo, so the call does nothing for a component
// that is already disabled, as when it is later destroyed.
void World::DeactivateComponent(Component& component) {
    if (!component.enabledCalled_)
        return;
    component.enabledCalled_ = false;
    RunningHook running(*this, *component.object_);
    component.OnDisable();
}

void World::QueueStart(Component& component) {
    if (component.startQueued_)
        return;
    component.startQueued_ = true;
    pendingStarts_.emplace_back(&component);
}

void World::OnActiveInHierarchyChanged(Object& object, bool active) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        if (component.destroying_)
            continue;
        if (active) {
            // If an OnEnable switches the object off again, the loop stops here so that the
            // remaining components are not enabled.
            if (!object.ActiveInHierarchy() || object.IsDestroying())
                return;
            ActivateComponent(component);
        } else {
            DeactivateComponent(component);
            routines_.StopAllOf(&component);
        }
    }
}

// Starts are taken in batches until the queue stays empty, so an object created inside a Start
// gets its own Start in this same call, after the current batch.
void World::RunPendingStarts() {
    while (!pendingStarts_.empty()) {
        std::vector<Ref<Component>> batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        std::vector<HookEntry> due;
        for (const Ref<Component>& ref : batch) {
            Component* component = ref.Get();
            if (!component)
                continue;
            // Cleared for the whole batch before any Start runs, so that a component disabled
            // before its turn can be queued again.
            component->startQueued_ = false;
            due.push_back({component->executionOrder_, component->object_->sequence_,
                           component->indexInObject_, component});
        }
        std::stable_sort(due.begin(), due.end(), HookOrder<HookEntry, HookEntry>);
        std::vector<Ref<Component>> ordered;
        for (const HookEntry& entry : due)
            ordered.emplace_back(entry.component);
        for (const Ref<Component>& ref : ordered) {
            Component* component = ref.Get();
            // A component disabled before its turn starts when it is enabled again.
            if (!component || component->started_ || !component->IsActiveAndEnabled())
                continue;
            component->started_ = true;
            RunningHook running(*this, *component->object_);
            component->Start();
        }
    }
}

void World::RunPass(HookList& list, void (Component::*hook)()) {
    if (!list.pending.empty()) {
        list.entries.insert(list.entries.end(), list.pending.begin(), list.pending.end());
        list.pending.clear();
        // Emptied slots may still take part in the sort, as the comparison reads only the copied
        // keys and not the component.
        std::stable_sort(list.entries.begin(), list.entries.end(), HookOrder<HookEntry, HookEntry>);
    }
    // Entries added while the pass runs wait in `pending`, so indices stay valid.
    for (size_t i = 0; i < list.entries.size(); ++i) {
        // started_ holds back a component whose Start is still queued: one created in FixedUpdate
        // is merged into the Update list in the same frame, yet gets no Update until
        // RunPendingStarts has run.
        Component* component = list.entries[i].component;
        if (!component || !component->started_ || !component->enabled_ || component->destroying_)
            continue;
        const Object& object = *component->object_;
        if (!object.activeInHierarchy_ || object.destroying_)
            continue;
        RunningHook running(*this, object);
        (component->*hook)();
    }
    if (list.needsCompaction) {
        std::erase_if(list.entries, [](const HookEntry& entry) { return !entry.component; });
        list.needsCompaction = false;
    }
}

void World::RunFixedUpdate() {
    RunPass(fixedUpdate_, &Component::FixedUpdate);
}

void World::RunUpdate() {
    RunPass(update_, &Component::Update);
}

void World::RunLateUpdate() {
    RunPass(lateUpdate_, &Component::LateUpdate);
}

// A child destroyed after its parent returns early here and goes with the parent's tree. In the
// other order both are queued, and the child is gone by the time the parent's tree is collected.
void World::Destroy(Object& object) {
    if (object.destroying_)
        return;
    MarkDestroying(object);
    pendingDestroy_.emplace_back(&object);
}

void World::Destroy(Object& object, double seconds) {
    if (seconds <= 0.0) {
        Destroy(object);
        return;
    }
    // The object is not marked yet, so its hooks go on until the time comes. With Now() at 10 and
    // seconds 2 it is due once ProcessDestruction gets 12, so both must use the same clock.
    delayedDestroy_.push_back({Ref<Object>(&object), Time::Now() + seconds});
}

void World::Destroy(Component& component) {
    if (component.destroying_)
        return;
    component.destroying_ = true;
    pendingComponentDestroy_.emplace_back(&component);
}

void World::DestroyNow(Object& object) {
    QT_ASSERT(!HookRunsIn(object),
              "DestroyNow on an object whose hook is running, or above it (use Destroy)");
    MarkDestroying(object);
    DestroyTree(object);
}

bool World::HookRunsIn(const Object& object) const {
    for (const Object* running : runningHooks_)
        for (const Transform* t = &running->GetTransform(); t; t = t->Parent())
            if (&t->GetObject() == &object)
                return true;
    return false;
}

void World::MarkDestroying(Object& object) {
    object.destroying_ = true;
    for (Transform* child : object.transform_.Children())
        MarkDestroying(child->GetObject());
}

// DestroySceneObjects reads the flag only on top-level objects, so a nested one must be moved out
// first or it would go with its parent.
void World::KeepAcrossLoads(Object& object) {
    if (object.transform_.Parent())
        object.transform_.SetParent(nullptr, true);
    object.keepAcrossLoads_ = true;
}

void World::ProcessDestruction(double now) {
    std::vector<DelayedDestroy> waiting;
    for (DelayedDestroy& delayed : delayedDestroy_) {
        Object* object = delayed.object.Get();
        if (!object)
            continue;
        // The small tolerance absorbs rounding: an object due at 0.1 + 0.2, stored as
        // 0.30000000000000004, goes when now is 0.3.
        if (delayed.time <= now + 1e-9) {
            Destroy(*object);
        } else {
            waiting.push_back(delayed);
        }
    }
    delayedDestroy_ = std::move(waiting);

    // OnDisable and OnDestroy may queue more, so the lists are moved out before use and the loop
    // runs until both stay empty. A component queued on its own goes first and is no longer in its
    // object when that object's tree is destroyed.
    while (!pendingComponentDestroy_.empty() || !pendingDestroy_.empty()) {
        std::vector<Ref<Component>> components = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (const Ref<Component>& ref : components)
            if (Component* component = ref.Get())
                DeleteComponent(*component);
        std::vector<Ref<Object>> objects = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (const Ref<Object>& ref : objects)
            if (Object* object = ref.Get())
                DestroyTree(*object);
    }
}

// The roots are copied to Refs first because DestroyNow changes roots_. The closing call passes a
// time below any real due time, so it empties the queues but leaves the delayed destructions of
// surviving objects waiting.
void World::DestroySceneObjects() {
    std::vector<Ref<Object>> doomed;
    for (Transform* root : roots_)
        if (!root->GetObject().keepAcrossLoads_)
            doomed.emplace_back(&root->GetObject());
    for (const Ref<Object>& ref : doomed) {
        if (Object* object = ref.Get())
            DestroyNow(*object);
    }
    // Anything a destroyed object's OnDestroy asked to destroy goes too.
    ProcessDestruction(-1e300);
}

// Works in three sweeps: OnDisable from the top down, OnDestroy from the bottom up, then deletion.
// For a parent A with child B that means OnDisable on A, then B, and OnDestroy on B, then A; this
// call frees nothing before the last of them.
void World::DestroyTree(Object& object) {
    std::vector<Object*> subtree;
    CollectDepthFirst(object.transform_, subtree);
    std::vector<Ref<Object>> refs(subtree.begin(), subtree.end());
    for (const Ref<Object>& ref : refs) {
        Object* member = ref.Get();
        if (!member)
            continue;
        for (size_t i = 0; i < member->components_.size(); ++i) {
            DeactivateComponent(*member->components_[i]);
            routines_.StopAllOf(member->components_[i].get());
        }
    }
    // Children before their parents.
    for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
        Object* member = it->Get();
        if (!member)
            continue;
        for (size_t i = 0; i < member->components_.size(); ++i) {
            Component& component = *member->components_[i];
            if (component.awoken_) {
                RunningHook running(*this, *member);
                component.OnDestroy();
            }
        }
    }
    Ref<Object> survivor(&object);
    if (Object* target = survivor.Get())
        DeleteObject(*target);
}

void World::DeleteComponent(Component& component) {
    Object& object = *component.object_;
    DeactivateComponent(component);
    routines_.StopAllOf(&component);
    if (component.awoken_)
        component.OnDestroy();
    UnregisterComponent(component);
    auto it = std::find_if(object.components_.begin(), object.components_.end(),
                           [&](const auto& owned) { return owned.get() == &component; });
    if (it == object.components_.end())
        return;
    // This frees the component, so its reference is dead from here on. Those behind it move down,
    // 2 becoming 1, and indexInObject_ must follow because RegisterComponent copies it into the
    // sort key.
    object.components_.erase(it);
    for (size_t i = 0; i < object.components_.size(); ++i)
        object.components_[i]->indexInObject_ = static_cast<uint32_t>(i);
}

// Deletes without calling a lifecycle hook, children first. The child list is copied because each
// child erases itself from the original as it goes.
void World::DeleteObject(Object& object) {
    std::vector<Transform*> children = object.transform_.Children();
    for (Transform* child : children)
        DeleteObject(child->GetObject());
    for (auto& component : object.components_) {
        UnregisterComponent(*component);
        routines_.StopAllOf(component.get());
    }
    if (Transform* parent = object.transform_.parent_) {
        std::erase(parent->children_, &object.transform_);
        object.transform_.parent_ = nullptr;
    } else {
        std::erase(roots_, &object.transform_);
    }
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [&](const auto& owned) { return owned.get() == &object; });
    if (it != objects_.end()) {
        // Order in objects_ carries no meaning, since scene order comes from roots_ and the child
        // lists. Swapping with the last avoids shifting the rest, and pop_back frees the object.
        std::swap(*it, objects_.back());
        objects_.pop_back();
    }
}

// CommitStaged lists the roots itself, so adding a staged one here would enter it twice.
void World::AddRoot(Transform& transform) {
    if (!transform.GetObject().committed_)
        return;
    roots_.push_back(&transform);
}

void World::RemoveRoot(Transform& transform) {
    std::erase(roots_, &transform);
}

void World::CollectDepthFirst(Transform& transform, std::vector<Object*>& out) const {
    out.push_back(&transform.GetObject());
    for (Transform* child : transform.Children())
        CollectDepthFirst(*child, out);
}

std::vector<Object*> World::AllObjects() const {
    std::vector<Object*> result;
    result.reserve(objects_.size());
    for (Transform* root : roots_)
        CollectDepthFirst(*root, result);
    return result;
}

// Returning true from the visitor ends the walk, so the first match in scene order wins.
Object* World::Find(std::string_view name, bool includeInactive) const {
    Object* found = nullptr;
    VisitDepthFirst([&](Object& object) {
        if (object.Name() == name && (includeInactive || object.ActiveInHierarchy()))
            found = &object;
        return found != nullptr;
    });
    return found;
}

Object* World::FindPath(std::string_view path) const {
    return ObjectPath::Find(roots_, path);
}

std::vector<Object*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<Object*> result;
    VisitDepthFirst([&](Object& object) {
        if (object.ActiveInHierarchy() && object.CompareTag(tag))
            result.push_back(&object);
        return false;
    });
    return result;
}

Object* World::FindWithTag(std::string_view tag) const {
    Object* found = nullptr;
    VisitDepthFirst([&](Object& object) {
        if (object.ActiveInHierarchy() && object.CompareTag(tag))
            found = &object;
        return found != nullptr;
    });
    return found;
}

}  // namespace engine
