#pragma once

#include "engine/scene/Ref.h"
#include "game/controls/ButtonObjectBase.h"

namespace game {

class ButtonSymbolTarget;

// The symbol button: held, it sends the characters walking to its marker, and after the marker
// wherever it moves. On press it hands the marker to the movement manager and attaches the
// manager's listeners to it before the command (authored, normally WalkToTarget) arrives; on
// every release it takes them back. Once the marker is destroyed the button behaves as a plain
// one. Main thread only.
class ButtonObjectSymbol : public ButtonObjectBase {
public:
    // The marker; authored. Cleared when the marker is destroyed.
    engine::Ref<ButtonSymbolTarget> buttonSymbolTarget;

    ~ButtonObjectSymbol() override = default;

    // Forgets the marker (it is being destroyed).
    void OnButtonSymbolTargetDestroyed();

    // Listens for the marker's destruction while enabled.
    void OnEnable() override;
    void OnDisable() override;

protected:
    // The marker hand-over or withdrawal, then the base behaviour.
    void DidChangePressed(bool bPressed) override;
};

}  // namespace game
