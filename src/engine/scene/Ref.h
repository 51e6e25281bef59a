#pragma once

#include <memory>

#include "engine/core/Assert.h"
#include "engine/core/Trackable.h"

namespace engine {

// A handle to an object or component that this code does not own. It reads as empty once the
// target has been destroyed (at the end of the frame of a Destroy, or at once for DestroyNow), so
// it is safe to keep across frames where a raw pointer is not. A target whose destruction is
// pending still reads as present; check Object::IsDestroying() where that matters. Reaching
// through an empty Ref (-> or *) is a programmer error and asserts; test it or use Get().
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) { Reset(other.Get()); }

    void Reset(T* target = nullptr) {
        target_ = target;
        if (target) {
            life_ = static_cast<const Trackable*>(target)->LifeToken();
        } else {
            life_.reset();
        }
    }

    // The target, or null when none was set or it has been destroyed.
    T* Get() const { return target_ && !life_.expired() ? target_ : nullptr; }
    T* operator->() const { return Present(); }
    T& operator*() const { return *Present(); }
    explicit operator bool() const { return Get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* Present() const {
        T* target = Get();
        QT_ASSERT(target, "an empty Ref was dereferenced (never set, or its target is destroyed)");
        return target;
    }

    T* target_ = nullptr;
    std::weak_ptr<const void> life_;
};

}  // namespace engine
