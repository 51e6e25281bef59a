/*
 * Turns pointer actions into calls on the PointerHandler components under each pointer. SDL events
 * and other callers only queue actions through Submit(); DispatchInput() later takes the whole
 * queue and applies it in order, then refreshes hover for the remaining pointers. Apply() keeps
 * the per-pointer state in pointers_, finds targets among the screen controls first and the picker
 * second, and sends events up to the nearest ancestor with a live handler. Handlers can change the
 * scene in the middle of a dispatch, so objects are kept as Refs and map entries are looked up
 * again after handlers run.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <utility>

#include <SDL.h>

#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/PointerEvent.h"
#include "engine/input/PointerHandler.h"
#include "engine/input/ScenePicker.h"
#include "engine/input/ScreenButtonInput.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

using HandlerOperation = void (PointerHandler::*)(const PointerEvent&);

// An object whose handlers are all disabled counts as having none, so the search goes on to its
// parent.
bool HasHandler(const Object& object) {
    if (!object.ActiveInHierarchy() || object.IsDestroying())
        return false;
    for (const auto& component : object.Components())
        if (dynamic_cast<PointerHandler*>(component.get()) && component->IsActiveAndEnabled())
            return true;
    return false;
}

// The first object from `start` up the parent chain that has a live handler.
Object* HandlerObjectFrom(Object* start) {
    for (Object* object = start; object;) {
        if (HasHandler(*object))
            return object;
        Transform* parent = object->GetTransform().Parent();
        object = parent ? &parent->GetObject() : nullptr;
    }
    return nullptr;
}

// Calls `operation` on every live handler of `object`. A handler may add components, destroy
// things or disable its neighbours, so the list is taken first and each entry checked again.
void Send(Object* object, HandlerOperation operation, const PointerEvent& event) {
    // Null is accepted because callers pass hovered or pressed objects that may be none or already
    // gone.
    if (!object || object->IsDestroying())
        return;
    std::vector<Ref<Component>> handlers;
    for (const auto& component : object->Components())
        if (dynamic_cast<PointerHandler*>(component.get()))
            handlers.emplace_back(component.get());
    // A component that a handler adds during this loop is not in the list and misses this event.
    for (const Ref<Component>& handler : handlers) {
        Component* component = handler.Get();
        if (component && component->IsActiveAndEnabled())
            (dynamic_cast<PointerHandler*>(component)->*operation)(event);
    }
}

}  // namespace

Input::Input(World& world) : world_(world), picker_(std::make_unique<ScenePicker>(*this)) {}

Input::~Input() = default;

// Nothing is dispatched here: the action waits, in order of arrival, for the next DispatchInput().
void Input::Submit(const PointerAction& action) {
    queue_.push_back(action);
}

void Input::Play(InputScript script) {
    // The script's clock runs through a pause, so a played file can press a pause menu's buttons.
    script_ = std::make_unique<InputScriptPlayer>(std::move(script), Time::ClockNow());
}

// The releases are queued like real ones, so handlers get their OnPointerUp from the next
// DispatchInput() and pointers_ is not changed while it is being walked.
void Input::ReleaseAllPointers() {
    // An up that happens while another window has focus never reaches us: let go now.
    for (const auto& [id, pointer] : pointers_)
        if (pointer.down)
            Submit({PointerAction::Kind::Up, id, pointer.position});
    // A finger still on the glass loses its id, so its later motion and lift are ignored until it
    // touches down again.
    touchIds_.clear();
}

bool Input::ScriptPlaying() const {
    return script_ && !script_->Finished();
}

// Null brings back the default ScenePicker, so picker_ can be used without a check.
void Input::SetPicker(std::unique_ptr<PointerPicker> picker) {
    picker_ = picker ? std::move(picker) : std::make_unique<ScenePicker>(*this);
}

// The picker's size counts only when both sides are positive; otherwise the size last taken from
// an SDL window is used.
glm::vec2 Input::ScreenSize() {
    glm::vec2 size = picker_->ScreenSize();
    return size.x > 0.0f && size.y > 0.0f ? size : windowSize_;
}

bool Input::IsPressed(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.down;
}

// Null means an unknown pointer, a press on nothing, or a pressed object that has since been
// deleted.
Object* Input::PressedObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.pressed.Get();
}

Object* Input::HoveredObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.hovered.Get();
}

// Removing first keeps a control that is added twice from being listed twice.
void Input::AddScreenControl(ScreenButtonInput& control) {
    RemoveScreenControl(control);
    screenControls_.emplace_back(control);
}

// Entries whose control has been deleted are swept out on the same pass.
void Input::RemoveScreenControl(ScreenButtonInput& control) {
    std::erase_if(screenControls_, [&](const Ref<ScreenButtonInput>& entry) {
        return !entry || entry.Get() == &control;
    });
}

void Input::DispatchInput() {
    // The script goes before the queue is taken, so what it submits is dispatched in this same
    // call. Dropping a finished script does not lose its queued actions.
    if (script_) {
        script_->Advance(Time::ClockNow(), world_, *this);
        if (script_->Finished())
            script_.reset();
    }
    // Handlers may submit more; those wait for the next frame.
    std::vector<PointerAction> actions = std::move(queue_);
    queue_.clear();
    std::vector<int> moved;
    for (const PointerAction& action : actions) {
        Apply(action);
        moved.push_back(action.pointerId);
    }
    // Things move under pointers that stay still: look again for every pointer not just moved.
    std::vector<int> ids;
    // Ids are copied first because UpdateHover() runs handlers; each pointer is then looked up
    // again, so no iterator into pointers_ is held across those calls.
    for (const auto& [id, pointer] : pointers_)
        if (std::find(moved.begin(), moved.end(), id) == moved.end())
            ids.push_back(id);
    for (int id : ids) {
        auto it = pointers_.find(id);
        if (it != pointers_.end())
            UpdateHover(id, it->second);
    }
}

// Both edges count as inside: on an 800 by 600 screen (800, 600) is in and (801, 10) is out.
bool Input::InsideScreen(glm::vec2 position) {
    glm::vec2 size = ScreenSize();
    return position.x >= 0.0f && position.y >= 0.0f && position.x <= size.x && position.y <= size.y;
}

// Finds the object that should receive events at a position. Any screen control that is hit hides
// the scene, even when no handler is found from it upwards. In that case `hit` stays empty, which
// is how callers tell a screen control from a scene object.
Object* Input::HandlerObjectAt(glm::vec2 position, PointerHit& hit) {
    hit = {};
    ScreenButtonInput* top = nullptr;
    for (const Ref<ScreenButtonInput>& entry : screenControls_) {
        ScreenButtonInput* control = entry.Get();
        if (!control || !control->IsActiveAndEnabled() || !control->HitsScreenPoint(position))
            continue;
        // The highest SortOrder wins, then the highest Sequence. With order and sequence pairs (1,
        // 10), (3, 4) and (3, 7), the second replaces the first on order and the third replaces
        // the second on sequence.
        if (!top || control->SortOrder() > top->SortOrder() ||
            (control->SortOrder() == top->SortOrder() &&
             control->GetObject().Sequence() > top->GetObject().Sequence()))
            top = control;
    }
    if (top)
        return HandlerObjectFrom(&top->GetObject());
    hit = picker_->Pick(position);
    return HandlerObjectFrom(hit.object);
}

PointerEvent Input::MakeEvent(int pointerId, const Pointer& pointer) const {
    PointerEvent event;
    event.pointerId = pointerId;
    event.position = pointer.position;
    // With the button up there is no press to measure from, so both positions are the same.
    event.pressPosition = pointer.down ? pointer.pressPosition : pointer.position;
    event.pressed = pointer.down;
    // World fields are filled only when the last pick hit something in the scene; over a screen
    // control hasWorldPoint is not set here.
    if (pointer.lastHit.object) {
        event.hasWorldPoint = true;
        event.worldPoint = pointer.lastHit.point;
        event.hitDistance = pointer.lastHit.distance;
    }
    return event;
}

// Picks again at the pointer's position and sends exit and enter when the target changed. A
// pointer outside the screen has no target, so it only exits.
void Input::UpdateHover(int pointerId, Pointer& pointer) {
    Object* now = nullptr;
    pointer.lastHit = {};
    if (pointer.inside)
        now = HandlerObjectAt(pointer.position, pointer.lastHit);
    Object* before = pointer.hovered.Get();
    // Staying on the same object sends nothing, but lastHit has already been refreshed for later
    // events.
    if (now == before)
        return;
    // Stored before the events go out, so a handler that asks HoveredObject() sees the new target.
    // Both events carry the new hit, even the exit from the old object.
    pointer.hovered.Reset(now);
    PointerEvent event = MakeEvent(pointerId, pointer);
    Send(before, &PointerHandler::OnPointerExit, event);
    Send(now, &PointerHandler::OnPointerEnter, event);
}

// Moves one pointer through its states and sends the matching events. `found` is taken before any
// handler runs, so steps after a handler call look the pointer up again instead of using it.
void Input::Apply(const PointerAction& action) {
    const int id = action.pointerId;
    auto found = pointers_.find(id);
    switch (action.kind) {
        case PointerAction::Kind::Down: {
            // A second Down of a held pointer and a Down off the screen are dropped. A finger
            // refused this way gets no entry, so its later Move and Up are dropped too.
            if ((found != pointers_.end() && found->second.down) || !InsideScreen(action.position))
                return;
            Pointer& pointer = pointers_[id];
            pointer.down = true;
            pointer.inside = true;
            pointer.position = pointer.pressPosition = action.position;
            // Hover comes first, so a finger that was never seen before sends OnPointerEnter ahead
            // of OnPointerDown.
            UpdateHover(id, pointer);
            // Enter and exit handlers may have destroyed what is under the pointer: pick again.
            PointerHit hit;
            Object* target = HandlerObjectAt(action.position, hit);
            pointer.lastHit = hit;
            pointer.pressed.Reset(target);
            // Raised before OnPointerDown, and only for scene objects: a screen control leaves
            // hit.object empty.
            if (target && hit.object)
                scenePressed.Raise(*target);
            // A listener may have destroyed what it was told of.
            PointerEvent event = MakeEvent(id, pointer);
            Send(pointer.pressed.Get(), &PointerHandler::OnPointerDown, event);
            // Read again after the handlers ran. Listeners are told of every accepted press, with
            // null when it hit nothing or its object is going away.
            Object* taken = pointer.pressed.Get();
            pointerPressed.Raise(event, taken && !taken->IsDestroying() ? taken : nullptr);
            return;
        }
        case PointerAction::Kind::Move: {
            // Fingers have an entry only between Down and Up, while the mouse may move without
            // ever being pressed and gets its entry here.
            if (found == pointers_.end() && id != kMousePointerId)
                return;
            Pointer& pointer = pointers_[id];
            pointer.position = action.position;
            pointer.inside = InsideScreen(action.position);
            UpdateHover(id, pointer);
            // A hover handler may have ended the press; look the pointer up again.
            auto held = pointers_.find(id);
            // The drag goes to the object that took the press, whatever is under the pointer now,
            // and goes on outside the screen because `inside` affects only hover.
            if (held != pointers_.end() && held->second.down)
                Send(held->second.pressed.Get(), &PointerHandler::OnPointerDrag,
                     MakeEvent(id, held->second));
            return;
        }
        case PointerAction::Kind::Leave: {
            if (found == pointers_.end())
                return;
            // Only hover ends. A held button stays down, so drags and the final Up still reach the
            // pressed object.
            found->second.inside = false;
            UpdateHover(id, found->second);
            return;
        }
        case PointerAction::Kind::Up: {
            if (found == pointers_.end() || !found->second.down)
                return;
            Pointer& pointer = found->second;
            pointer.position = action.position;
            pointer.inside = InsideScreen(action.position);
            // The press is cleared before OnPointerUp, so a handler that asks IsPressed() or
            // PressedObject() finds it already over; the target is kept aside for the event.
            pointer.down = false;
            Object* target = pointer.pressed.Get();
            pointer.pressed.Reset();
            PointerEvent event = MakeEvent(id, pointer);
            // MakeEvent() sees the button up and would report the release point. For a press at
            // (10, 10) released at (50, 10), this restores (10, 10) so that handlers can compare
            // the two.
            event.pressPosition = pointer.pressPosition;
            Send(target, &PointerHandler::OnPointerUp, event);
            pointerReleased.Raise(event, target && !target->IsDestroying() ? target : nullptr);
            // A lifted finger is over nothing any more; the mouse stays where it is.
            auto again = pointers_.find(id);
            if (again == pointers_.end())
                return;
            if (id != kMousePointerId) {
                // Marking the finger outside first makes UpdateHover() send OnPointerExit before
                // the entry is erased.
                again->second.inside = false;
                UpdateHover(id, again->second);
                pointers_.erase(id);
            } else {
                // The release may carry a new position, so the mouse's hover is picked again
                // there.
                UpdateHover(id, again->second);
            }
            return;
        }
    }
}

// Maps an SDL finger to a small pointer id. A finger without one gets -1 unless `create` is set.
int Input::TouchPointerId(int64_t touchId, int64_t fingerId, bool create) {
    auto key = std::make_pair(touchId, fingerId);
    if (auto it = touchIds_.find(key); it != touchIds_.end())
        return it->second;
    if (!create)
        return -1;
    // The smallest free id from 1, so that fingers read 1, 2, 3 like the input file's pointers.
    int id = 1;
    // With ids 1 and 3 in use, 1 is taken and 2 is free, so the new finger gets 2.
    while (std::any_of(touchIds_.begin(), touchIds_.end(),
                       [id](const auto& entry) { return entry.second == id; }))
        ++id;
    touchIds_[key] = id;
    return id;
}

void Input::ReleaseTouchPointerId(int64_t touchId, int64_t fingerId) {
    touchIds_.erase(std::make_pair(touchId, fingerId));
}

// Translates SDL events into queued actions; no handler runs from here, apart from whatever the
// next DispatchInput() sends.
void Input::HandleSdlEvent(const SDL_Event& event) {
    SDL_Window* window = nullptr;
    // Sets `window` and refreshes windowSize_, so it must succeed before mousePixels() is used.
    // The conditions below call it last, after the cheaper tests have accepted the event.
    auto windowOf = [&](Uint32 windowId) {
        window = SDL_GetWindowFromID(windowId);
        if (!window)
            return false;
        int width = 0, height = 0;
        SDL_GetWindowSizeInPixels(window, &width, &height);
        // A window that reports no area keeps the last good size.
        if (width > 0 && height > 0)
            windowSize_ = glm::vec2(static_cast<float>(width), static_cast<float>(height));
        return true;
    };
    // SDL reports the mouse in window points from the top left; our pixels are the drawable's,
    // from the bottom left, which differ on high-DPI screens.
    auto mousePixels = [&](int x, int y) {
        // For a window of 800 by 600 points and 1600 by 1200 pixels the scale is 2, so the mouse
        // at (100, 50) becomes (200, 1200 - 100) = (200, 1100). Sizes are held to at least 1 to
        // avoid dividing by zero.
        int pointsWide = 1, pointsHigh = 1;
        SDL_GetWindowSize(window, &pointsWide, &pointsHigh);
        glm::vec2 scale = windowSize_ / glm::vec2(std::max(pointsWide, 1), std::max(pointsHigh, 1));
        return glm::vec2(static_cast<float>(x) * scale.x,
                         windowSize_.y - static_cast<float>(y) * scale.y);
    };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches also arrive as mouse events on some platforms; the finger events carry them.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !windowOf(event.button.windowID))
                return;
            Submit({event.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Kind::Down
                                                      : PointerAction::Kind::Up,
                    kMousePointerId, mousePixels(event.button.x, event.button.y)});
            return;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !windowOf(event.motion.windowID))
                return;
            Submit({PointerAction::Kind::Move, kMousePointerId,
                    mousePixels(event.motion.x, event.motion.y)});
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Likewise the mouse may be mirrored as a touch.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID)
                return;
            // Finger coordinates are fractions of the window, so only its size is needed, and
            // without a window id the last known size serves. At 1600 by 1200, (0.25, 0.1) becomes
            // (400, 1080).
            if (event.tfinger.windowID != 0)
                windowOf(event.tfinger.windowID);
            glm::vec2 position(event.tfinger.x * windowSize_.x,
                               (1.0f - event.tfinger.y) * windowSize_.y);
            int id = TouchPointerId(event.tfinger.touchId, event.tfinger.fingerId,
                                    event.type == SDL_FINGERDOWN);
            // Motion or a lift of a finger whose touch-down was not seen, or whose id was cleared
            // on focus loss, is ignored.
            if (id < 0)
                return;
            PointerAction::Kind kind = event.type == SDL_FINGERDOWN ? PointerAction::Kind::Down
                                       : event.type == SDL_FINGERUP ? PointerAction::Kind::Up
                                                                    : PointerAction::Kind::Move;
            // The id can be reused at once: a new finger's Down is queued behind this Up, so the
            // old press ends first.
            if (kind == PointerAction::Kind::Up)
                ReleaseTouchPointerId(event.tfinger.touchId, event.tfinger.fingerId);
            Submit({kind, id, position});
            return;
        }
        case SDL_WINDOWEVENT:
            // Looking the window up for every window event also keeps windowSize_ current after a
            // resize.
            if (!windowOf(event.window.windowID))
                return;
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
                // Apply() does not read the position of a Leave, so it is left empty.
                Submit({PointerAction::Kind::Leave, kMousePointerId, {}});
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                ReleaseAllPointers();
            }
            return;
        default:
            return;
    }
}

}  // namespace engine
