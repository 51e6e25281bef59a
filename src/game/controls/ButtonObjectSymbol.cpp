/*
 * Ties a symbol button to its marker. While the button is enabled it listens for the marker's
 * destruction and then drops its reference; while it is pressed the manager also holds the marker
 * and follows its moves and its destruction. Each Attach is undone by a Detach on the same marker,
 * so the reference must not be pointed at another marker in between.
 */
#include "game/controls/ButtonObjectSymbol.h"

#include "game/commands/ButtonSymbolTarget.h"
#include "game/commands/MovementManager.h"

namespace game {

void ButtonObjectSymbol::OnButtonSymbolTargetDestroyed() {
    buttonSymbolTarget.Reset();
}

void ButtonObjectSymbol::OnEnable() {
    if (ButtonSymbolTarget* marker = buttonSymbolTarget.Get())
        marker->onDestroyed.Attach(this, &ButtonObjectSymbol::OnButtonSymbolTargetDestroyed);
}

void ButtonObjectSymbol::OnDisable() {
    if (ButtonSymbolTarget* marker = buttonSymbolTarget.Get())
        marker->onDestroyed.Detach(this, &ButtonObjectSymbol::OnButtonSymbolTargetDestroyed);
}

void ButtonObjectSymbol::DidChangePressed(bool bPressed) {
    ButtonSymbolTarget* marker = buttonSymbolTarget.Get();
    MovementManager* manager = movement.Get();
    // If the marker is destroyed during a press, the reference is empty by the release and the
    // detaching is skipped.
    if (marker && manager) {
        if (bPressed) {
            manager->buttonSymbolTarget.Reset(marker);
            marker->onPositionChanged.Attach(manager,
                                             &MovementManager::OnButtonSymbolTargetPositionChanged);
            marker->onDestroyed.Attach(manager, &MovementManager::OnButtonSymbolTargetDestroyed);
        } else {
            manager->buttonSymbolTarget.Reset();
            marker->onPositionChanged.Detach(manager,
                                             &MovementManager::OnButtonSymbolTargetPositionChanged);
            marker->onDestroyed.Detach(manager, &MovementManager::OnButtonSymbolTargetDestroyed);
        }
    }
    // Comes last, so the manager already has the marker when the command reaches it, and has let
    // go of it before Stop.
    ButtonObjectBase::DidChangePressed(bPressed);
}

}  // namespace game
