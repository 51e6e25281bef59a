/*
 * Passes a level's list and retry clicks on to its LevelManager, which Start looks up by object
 * name and keeps in levelManager.
 */
#include "game/flow/ButtonCallback.h"

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/flow/LevelManager.h"
#include "game/services/SoundManager.h"

namespace game {
namespace {

void PlayClick() {
    if (SoundManager* sounds = SoundManager::instance())
        sounds->playSE(SoundManager::SoundIndex::UIButton);
}

}  // namespace

void ButtonCallback::Start() {
    // If the object or its component is not found, levelManager keeps its earlier value. While it
    // is empty, the buttons still click but do nothing else.
    if (engine::Object* manager = GetObject().GetWorld().Find("LevelManager"))
        if (auto* found = manager->GetComponent<LevelManager>())
            levelManager = found;
}

void ButtonCallback::OnClickList() {
    PlayClick();
    if (levelManager)
        levelManager->GoToLevelSelect();
}

void ButtonCallback::OnClickRetry() {
    PlayClick();
    if (levelManager)
        levelManager->ReloadScene();
}

}  // namespace game
