#pragma once

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/input/PointerHandler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/controls/ButtonObjectBase.h"

namespace engine {
class Material;
class ScreenLabel;
}  // namespace engine

namespace game {

// A box in the level that the player holds down: while held it lights its screen label
// (`walkText` wears matOn, else matOff) and, on the way in, plays the arrow sound. It sends no
// command of its own; level scripts listen to it (a TriggerOnPointerDown beside it) and read it
// as a signal. A press counts only while the box is seen inside `rect` of the main camera's
// view; the pointer going up, or sliding off the box, lets go. Main thread only.
class WalkLightBox : public engine::Component, public engine::PointerHandler {
public:
    // The label it lights; authored.
    engine::Ref<engine::ScreenLabel> walkText;
    // The label's look when released and when held; authored.
    std::shared_ptr<engine::Material> matOff;
    std::shared_ptr<engine::Material> matOn;
    // Where the box must be seen for a press to count: the whole view.
    ButtonObjectBase::Rect rect;

    bool Pressed() const { return pressed; }
    // Stores the state; a change logs the state it leaves, relights the label and, when now
    // held, plays the sound.
    void SetPressed(bool value);

    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    void OnPointerEnter(const engine::PointerEvent& event) override;
    void OnPointerExit(const engine::PointerEvent& event) override;

    // Reports a missing label and shows the released look.
    void Start() override;
    void DumpState(nlohmann::json& state) const override;

private:
    bool pressed = false;
};

}  // namespace game
