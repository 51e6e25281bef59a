#pragma once

#include <glm/glm.hpp>

#include "engine/input/MethodCall.h"
#include "engine/input/PointerHandler.h"
#include "engine/render/PixelRect.h"
#include "engine/scene/Component.h"

namespace engine {

class ScreenButton;

// The pointer side of a screen button: a screen control that takes pointers before the 3D scene
// and, when a pointer that went down on it comes up still over it, calls the operation bound in
// the scene file:
//   {"type": "ScreenButton", "anchor": "topRight", "text": "Retry"},
//   {"type": "ScreenButtonInput",
//    "onClick": {"object": "UI", "component": "ButtonCallback", "call": "OnClickRetry"}}
// Its press area is the rectangle of the ScreenButton drawn on the same object (or, without
// one, `rect`), grown about its centre to at least 9 mm a side so that a thumb finds it. The
// millimetres are the drawing's (ScreenLayout::MinimumTouchPixels): the display's DPI when the
// window has given the renderer one (SDL_GetDisplayDPI), else, as on the offscreen and dummy
// drivers, the screen taken as the reference phone's, 400 dpi at a 1080-pixel short side, so
// 9 mm is 70.9 pixels of a 540-pixel-high picture. While held it shows the button's pressed look; a
// button that is not interactable still takes the pointer but never clicks. Main thread only.
class ScreenButtonInput : public Component, public PointerHandler {
public:
    // The press area when the object has no ScreenButton, normalised: x, y of the bottom-left
    // corner, width, height, as fractions of the screen from the bottom left. Empty by default.
    glm::vec4 rect{0.0f};
    // What a click calls; may be unbound (the click then does nothing).
    MethodCall onClick;

    // The drawn rectangle in pixels: the ScreenButton's, else `rect` on the screen.
    PixelRect ScreenRect() const;
    // The press area in pixels: ScreenRect grown to the thumb size; empty when ScreenRect is.
    PixelRect PressRect() const;
    // Whether a screen point (pixels, origin bottom left) is inside the press area.
    bool HitsScreenPoint(glm::vec2 position) const;
    // Screen controls on top take the pointer: higher sort order first (the ScreenButton's).
    int SortOrder() const;
    // Whether a pointer is holding the button down.
    bool Pressed() const { return pressCount_ > 0; }
    // Whether a click would do anything: the ScreenButton (if any) is interactable.
    bool Interactable() const;
    // Runs the bound operation as a click would (when interactable); buttons of the game's own
    // kinds may click differently.
    virtual void Click();

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

private:
    ScreenButton* Button() const;
    void ShowPressed(bool pressed);

    int pressCount_ = 0;
};

}  // namespace engine
