#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/core/Subsystem.h"
#include "engine/input/PointerAction.h"
#include "engine/input/PointerPicker.h"
#include "engine/scene/Ref.h"

union SDL_Event;

namespace engine {

class InputScript;
class InputScriptPlayer;
class Object;
class ScreenButtonInput;
class World;
struct PointerEvent;

// Pointer input (DESIGN.md section 9). SDL mouse and touch events, input scripts and tests feed
// pointer actions; each frame, before Update, they are dispatched in the order they came:
// screen controls take a pointer first, otherwise the picker (a ray from the main camera) finds
// the nearest collider and the first object up its parent chain with a PointerHandler gets the
// down. Moves of a held pointer go to whatever got its down as drags, and so does the up,
// wherever the pointer is then; enter and exit follow
// the object under each pointer, which is looked up again every frame so that objects moving
// under a still pointer are noticed too. Pointer 0 is the mouse and hovers all the time; every
// other pointer exists from its down to its up. A down or move outside the screen, or an up or
// move of a pointer that does not exist, is ignored (an up outside the screen still releases,
// so that nothing stays pressed). Owned by the Engine; main thread only.
class Input : public Subsystem {
public:
    // The mouse's pointer id.
    static constexpr int kMousePointerId = 0;

    // `world` is the one input scripts find their targets in; it outlives the subsystem.
    explicit Input(World& world);
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Queues one pointer action for the next dispatch.
    void Submit(const PointerAction& action);
    // Turns an SDL mouse, touch or window event into pointer actions (queued like Submit); other
    // events are ignored. Call it from the windowed loop for every event it polls.
    void HandleSdlEvent(const SDL_Event& event);
    // Plays an input script from the current time on: each event is fed in at the first frame
    // whose time has reached it. Replaces a script that is playing.
    void Play(InputScript script);
    // Lets go of every pressed pointer where it is, as if it went up (the app lost focus or went
    // to the background, so the real ups will never arrive). Queued like Submit.
    void ReleaseAllPointers();
    // Whether a script is playing and has events left.
    bool ScriptPlaying() const;

    // Replaces how the 3D scene is seen (tests put a fake in); null restores the main camera's.
    void SetPicker(std::unique_ptr<PointerPicker> picker);
    PointerPicker& Picker() { return *picker_; }
    // The screen size in pixels that pointer positions refer to: the picker's (the main camera's)
    // when it has one, else the window's last known drawable size (1170 x 540 before any).
    glm::vec2 ScreenSize();
    // The window's drawable size in pixels, for runs without a camera to tell it.
    void SetWindowSize(glm::vec2 pixels) { windowSize_ = pixels; }
    // Whether pointer rays hit trigger colliders; false by default, since invisible trigger
    // volumes often stand in front of controls in a side view.
    void SetRaysHitTriggers(bool hit) { raysHitTriggers_ = hit; }
    bool RaysHitTriggers() const { return raysHitTriggers_; }

    // Whether a pointer exists and is held down.
    bool IsPressed(int pointerId) const;
    // The object that got a pointer's down, or null (not pressed, or it is gone).
    Object* PressedObject(int pointerId) const;
    // The object with a handler under a pointer, or null.
    Object* HoveredObject(int pointerId) const;

    // Screen controls register while they are enabled; they are hit-tested before the 3D scene,
    // the highest sort order on top, then the last in scene order.
    void AddScreenControl(ScreenButtonInput& control);
    void RemoveScreenControl(ScreenButtonInput& control);

    void DispatchInput() override;

    // Raised for every pointer down that an object of the 3D scene gets (never for screen
    // controls), with the object whose handlers receive it, just before they do: the taps on a
    // level's own controls.
    Event<Object&> scenePressed;
    // Raised after each pointer down and up has been handed out, with the object that got it
    // (null when nothing took it), so that a game can record what was tapped and when.
    Event<const PointerEvent&, Object*> pointerPressed;
    Event<const PointerEvent&, Object*> pointerReleased;

private:
    struct Pointer {
        bool down = false;
        bool inside = false;  // over the screen; nothing is under it otherwise
        glm::vec2 position{0.0f};
        glm::vec2 pressPosition{0.0f};
        Ref<Object> hovered;
        Ref<Object> pressed;
        PointerHit lastHit;
    };

    void Apply(const PointerAction& action);
    bool InsideScreen(glm::vec2 position);
    // The object with handlers under a screen point, and the 3D hit behind it if any.
    Object* HandlerObjectAt(glm::vec2 position, PointerHit& hit);
    void UpdateHover(int pointerId, Pointer& pointer);
    PointerEvent MakeEvent(int pointerId, const Pointer& pointer) const;
    int TouchPointerId(int64_t touchId, int64_t fingerId, bool create);
    void ReleaseTouchPointerId(int64_t touchId, int64_t fingerId);

    World& world_;
    std::unique_ptr<PointerPicker> picker_;
    std::unique_ptr<InputScriptPlayer> script_;
    std::vector<PointerAction> queue_;
    std::map<int, Pointer> pointers_;
    std::map<std::pair<int64_t, int64_t>, int> touchIds_;
    std::vector<Ref<ScreenButtonInput>> screenControls_;
    glm::vec2 windowSize_{1170.0f, 540.0f};
    bool raysHitTriggers_ = false;
};

}  // namespace engine
