/*
 * Works out a component's effective state from its own flags and its object's, and passes enabling
 * and routine calls on to the object's World.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return GetObject().GetTransform();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroying_ && object_ && object_->ActiveInHierarchy() &&
           !object_->IsDestroying();
}

const std::string& Component::TypeName() const {
    // Static, so the returned reference stays valid after the call.
    static const std::string kUnregistered;
    return type_ ? type_->name : kUnregistered;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // Set before the world is told, so code it runs in response reads the new value from
    // Enabled().
    enabled_ = enabled;
    // Unattached, or on an object still being staged: only the flag changes.
    if (!object_ || !object_->committed_)
        return;
    if (enabled) {
        object_->GetWorld().ActivateComponent(*this);
    } else {
        object_->GetWorld().DeactivateComponent(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!object_ || !object_->ActiveInHierarchy() || object_->IsDestroying()) {
        Log::Error("Cannot start a routine on inactive object " +
                   (object_ ? object_->Path() : std::string("(none)")));
        return {};
    }
    // The owner passed here is what StopAllRoutines matches on and what ties the routine to this
    // object's active state.
    return object_->GetWorld().Routines().Start(std::move(routine), this, Time::Now());
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (handle && object_)
        object_->GetWorld().Routines().Stop(handle.Id());
}

void Component::StopAllRoutines() {
    if (object_)
        object_->GetWorld().Routines().StopAllOf(this);
}

}  // namespace engine
