#pragma once

#include "engine/input/PointerEvent.h"

namespace engine {

// The pointer events of an object, implemented by components beside Component (class Button :
// public Component, public PointerHandler). The Input subsystem sends them to the first object up
// the parent chain of what is under the pointer that has an active, enabled handler, and to every
// such handler on it. Every operation is optional. Main thread, from Input's dispatch before
// Update.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    // A pointer went down on this object.
    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    // The pointer that went down on this object went up, wherever it is now.
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}
    // The pointer that went down on this object moved while held, wherever it is now (drags).
    virtual void OnPointerDrag(const PointerEvent& /*event*/) {}
    // A pointer came over this object.
    virtual void OnPointerEnter(const PointerEvent& /*event*/) {}
    // A pointer that was over this object left it (or went up, for touches).
    virtual void OnPointerExit(const PointerEvent& /*event*/) {}
};

}  // namespace engine
