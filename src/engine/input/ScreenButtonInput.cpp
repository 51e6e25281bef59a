/*
 * Makes a screen rectangle clickable: it registers with Input while enabled, counts the pointers
 * held on it, and clicks when one lifts inside the press area. Geometry, order and interactability
 * are asked of the ScreenButton on each call, with fallbacks when there is none.
 */
#include "engine/input/ScreenButtonInput.h"

#include <algorithm>

#include "engine/core/EngineContext.h"
#include "engine/input/Input.h"
#include "engine/render/ScreenButton.h"
#include "engine/render/ScreenLayout.h"
#include "engine/scene/Object.h"

namespace engine {
namespace {

Input* TheInput() {
    return EngineContext::Exists() ? EngineContext::Get().GetSubsystem<Input>() : nullptr;
}

glm::vec2 ScreenSize() {
    Input* input = TheInput();
    return input ? input->ScreenSize() : glm::vec2(0.0f);
}

}  // namespace

ScreenButton* ScreenButtonInput::Button() const {
    return GetObject().GetComponent<ScreenButton>();
}

PixelRect ScreenButtonInput::ScreenRect() const {
    if (ScreenButton* button = Button())
        return button->ScreenRect();
    glm::vec2 screen = ScreenSize();
    // Without an Input the screen size is zero, so this comes out empty and nothing can be
    // pressed.
    return {rect.x * screen.x, rect.y * screen.y, rect.z * screen.x, rect.w * screen.y};
}

PixelRect ScreenButtonInput::PressRect() const {
    PixelRect drawn = ScreenRect();
    // Checked before growing, or an empty rectangle would become a thumb-sized target; the
    // negation also catches NaN sizes.
    if (!(drawn.width > 0.0f && drawn.height > 0.0f))
        return {};
    float minimum = ScreenLayout::Current().MinimumTouchPixels();
    // With a minimum of 70, a 40 by 100 button at x 180 becomes 70 by 100 at x 165.
    glm::vec2 size(std::max(drawn.width, minimum), std::max(drawn.height, minimum));
    glm::vec2 centre = drawn.Center();
    return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

bool ScreenButtonInput::HitsScreenPoint(glm::vec2 position) const {
    return PressRect().Contains(position);
}

int ScreenButtonInput::SortOrder() const {
    ScreenButton* button = Button();
    return button ? button->sortOrder : 0;
}

bool ScreenButtonInput::Interactable() const {
    ScreenButton* button = Button();
    return !button || button->interactable;
}

void ScreenButtonInput::Click() {
    if (Interactable())
        onClick.Invoke();
}

void ScreenButtonInput::ShowPressed(bool pressed) {
    if (ScreenButton* button = Button())
        button->SetPressedLook(pressed && Interactable());
}

void ScreenButtonInput::OnEnable() {
    if (Input* input = TheInput())
        input->AddScreenControl(*this);
}

void ScreenButtonInput::OnDisable() {
    // Forgets held pointers, so one lifted afterwards meets a zero count in OnPointerUp and does
    // not click.
    pressCount_ = 0;
    ShowPressed(false);
    if (Input* input = TheInput())
        input->RemoveScreenControl(*this);
}

void ScreenButtonInput::OnPointerDown(const PointerEvent& /*event*/) {
    ++pressCount_;
    ShowPressed(true);
}

void ScreenButtonInput::OnPointerUp(const PointerEvent& event) {
    if (pressCount_ == 0)
        return;
    // With two pointers down, the first to lift leaves the look pressed and the second clears it.
    if (--pressCount_ == 0)
        ShowPressed(false);
    // Sliding off before lifting is how a player takes a tap back.
    if (HitsScreenPoint(event.position))
        Click();
}

}  // namespace engine
