/*
 * Passes a press of the arrow to the level grid as its scroll direction and a release as Stop; a
 * press also plays the button sound.
 */
#include "game/menus/LevelSelectArrowButton.h"

#include "game/menus/LevelSelectManager.h"
#include "game/services/SoundManager.h"

namespace game {

void LevelSelectArrowButton::Start() {
    ButtonObjectBase::Start();
    cameraClipping = false;
}

void LevelSelectArrowButton::DidChangePressed(bool bPressed) {
    SetEmission(bPressed);
    if (bPressed) {
        if (SoundManager* sounds = SoundManager::instance())
            sounds->playSE(buttonSound);
    }
    if (levelSelect)
        levelSelect->SetMoveInput(bPressed ? direction : MoveState::Stop);
}

}  // namespace game
