/*
 * Forwards a touch to the carousel, unless it is walking or its reference is empty.
 */
#include "game/menus/CharacterClickable.h"

#include "game/menus/CharacterSelect.h"

namespace game {

void CharacterClickable::OnPointerDown(const engine::PointerEvent& /*event*/) {
    if (characterSelect && !characterSelect->IsCharacterMoving())
        characterSelect->OnClickCharacter();
}

}  // namespace game
