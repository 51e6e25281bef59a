/*
 * Tells the engine's component registry about the menu components, giving each a text name and,
 * except for MyLevelsPage, a lambda that binds further names to its fields and handlers.
 * RegisterMenuComponents is the way in and runs three helpers: one for the box grid and the
 * player's own levels, one for the flat level select and one for the character select. The helpers
 * share nothing but the registry passed to them.
 */
#include "game/menus/MenuComponents.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/input/ScreenButtonInput.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ScreenButton.h"
#include "engine/render/ScreenLabel.h"
#include "engine/render/TextMesh.h"
#include "game/flow/ScenesData.h"
#include "game/menus/ButtonCharacterSelect.h"
#include "game/menus/CharacterClickable.h"
#include "game/menus/CharacterSelect.h"
#include "game/menus/LevelSelect.h"
#include "game/menus/LevelSelectArrowButton.h"
#include "game/menus/LevelSelectBox.h"
#include "game/menus/LevelSelectButton.h"
#include "game/menus/LevelSelectManager.h"
#include "game/menus/MyLevelsPage.h"
#include "toolkit/character/Character.h"

namespace game {
namespace {

// The strings are separate from the C++ identifiers: renaming a member leaves its registered name
// as it was, and changing a string breaks whatever refers to the member by the old name.
void RegisterLevelSelect(engine::ComponentRegistry& registry) {
    // minY, maxY and buttonsAreMoving are not bound here. They start from the defaults in the
    // class, and maxY is then worked out while the grid is built.
    registry.AddComponent<LevelSelectManager>("LevelSelectManager", [](auto& type) {
        type.Field("levelSelectBoxPrefab", &LevelSelectManager::levelSelectBoxPrefab)
            .Field("buttonContainer", &LevelSelectManager::buttonContainer)
            .Field("buttonMaterials", &LevelSelectManager::buttonMaterials)
            .Field("scenesData", &LevelSelectManager::scenesData)
            .Method("OnClickCharacterButton", &LevelSelectManager::OnClickCharacterButton)
            .Method("OnClickTestButton", &LevelSelectManager::OnClickTestButton)
            .Method("OnClickMyLevels", &LevelSelectManager::OnClickMyLevels)
            .Method("OnClickMakeLevel", &LevelSelectManager::OnClickMakeLevel);
    });
    // Needs no fields, since the page creates its labels and buttons in code.
    registry.AddComponent<MyLevelsPage>("MyLevelsPage");
    // levelNumber is bound like the authored fields, but LevelSelectManager overwrites it on each
    // box it creates, so a value set in the template does not last there.
    registry.AddComponent<LevelSelectBox>("LevelSelectBox", [](auto& type) {
        type.Field("text", &LevelSelectBox::text)
            .Field("boxRenderer", &LevelSelectBox::boxRenderer)
            .Field("matDisabled", &LevelSelectBox::matDisabled)
            .Field("matOff", &LevelSelectBox::matOff)
            .Field("matOn", &LevelSelectBox::matOn)
            .Field("lockedMark", &LevelSelectBox::lockedMark)
            .Field("completedMark", &LevelSelectBox::completedMark)
            .Field("tapsLabel", &LevelSelectBox::tapsLabel)
            .Field("parMark", &LevelSelectBox::parMark)
            .Field("levelNumber", &LevelSelectBox::levelNumber);
    });
    registry.AddComponent<LevelSelectArrowButton>("LevelSelectArrowButton", [](auto& type) {
        // Names the base type first, then adds only the two fields that the arrow has beyond
        // ButtonObjectBase.
        engine::InheritFrom<ButtonObjectBase>(type)
            .Field("direction", &LevelSelectArrowButton::direction)
            .Field("levelSelect", &LevelSelectArrowButton::levelSelect);
    });
}

// The flat variant uses the same names as LevelSelectManager for its container, materials and
// catalogue, but its template field is levelSelectButtonPrefab, and it binds two click handlers
// where the manager binds four.
void RegisterFlatLevelSelect(engine::ComponentRegistry& registry) {
    registry.AddComponent<LevelSelect>("LevelSelect", [](auto& type) {
        type.Field("levelSelectButtonPrefab", &LevelSelect::levelSelectButtonPrefab)
            .Field("buttonContainer", &LevelSelect::buttonContainer)
            .Field("buttonMaterials", &LevelSelect::buttonMaterials)
            .Field("scenesData", &LevelSelect::scenesData)
            .Method("OnClickCharacterButton", &LevelSelect::OnClickCharacterButton)
            .Method("OnClickTestButton", &LevelSelect::OnClickTestButton);
    });
    registry.AddComponent<LevelSelectButton>("LevelSelectButton", [](auto& type) {
        // LevelNumber has a capital L here and a small one in LevelSelectBox; the two names are
        // not interchangeable.
        engine::InheritFrom<engine::ScreenButtonInput>(type)
            .Field("numberText", &LevelSelectButton::numberText)
            .Field("matDisabled", &LevelSelectButton::matDisabled)
            .Field("matOff", &LevelSelectButton::matOff)
            .Field("matOn", &LevelSelectButton::matOn)
            .Field("LevelNumber", &LevelSelectButton::LevelNumber);
    });
}

// The four models are separate named fields beside the characters list, so a further model would
// need its own member and its own line here.
void RegisterCharacterSelect(engine::ComponentRegistry& registry) {
    registry.AddComponent<CharacterSelect>("CharacterSelect", [](auto& type) {
        type.Field("characters", &CharacterSelect::characters)
            .Field("characterNameText", &CharacterSelect::characterNameText)
            .Field("JamesModel", &CharacterSelect::JamesModel)
            .Field("GrandpaModel", &CharacterSelect::GrandpaModel)
            .Field("GrandmaModel", &CharacterSelect::GrandmaModel)
            .Field("DogModel", &CharacterSelect::DogModel)
            .Method("OnClickList", &CharacterSelect::OnClickList)
            .Method("OnClickCharacter", &CharacterSelect::OnClickCharacter);
    });
    registry.AddComponent<ButtonCharacterSelect>("ButtonCharacterSelect", [](auto& type) {
        type.Field("direction", &ButtonCharacterSelect::direction)
            .Field("characterSelect", &ButtonCharacterSelect::characterSelect)
            .Field("arrowObject", &ButtonCharacterSelect::arrowObject)
            .Field("emissionColorOff", &ButtonCharacterSelect::emissionColorOff)
            .Field("emissionColorOn", &ButtonCharacterSelect::emissionColorOn);
    });
    registry.AddComponent<CharacterClickable>("CharacterClickable", [](auto& type) {
        type.Field("characterSelect", &CharacterClickable::characterSelect);
    });
}

}  // namespace

// The helpers are local to this file, so a new menu component has to be added to one of them, or
// to a new one called from here, to be registered along with the others.
void RegisterMenuComponents(engine::ComponentRegistry& registry) {
    RegisterLevelSelect(registry);
    RegisterFlatLevelSelect(registry);
    RegisterCharacterSelect(registry);
}

}  // namespace game
