#pragma once

#include "engine/input/PointerHandler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class CharacterSelect;

// Put on a carousel character: touching it while the carousel stands leaves for the level
// select (the choice was saved when the ring stopped); touches while it walks are ignored.
// Main thread only.
class CharacterClickable : public engine::Component, public engine::PointerHandler {
public:
    // The carousel; authored.
    engine::Ref<CharacterSelect> characterSelect;

    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& /*event*/) override {}
    void OnPointerEnter(const engine::PointerEvent& /*event*/) override {}
    void OnPointerExit(const engine::PointerEvent& /*event*/) override {}
};

}  // namespace game
