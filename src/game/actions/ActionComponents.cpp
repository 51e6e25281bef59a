/*
 * Describes the game's script actions and its one condition to the toolkit's ScriptTypes table.
 * Each entry pairs a type with its file name, and the chained Field calls tie a file key to a
 * member of that type. The same table is read later by ReportActionField, which finds an action's
 * registered name through its runtime type to print it in errors.
 */
#include "game/actions/ActionComponents.h"

#include "game/actions/ActionChangeCharacterHeight.h"
#include "game/actions/ActionMultiCharacterCrouch.h"
#include "game/actions/ActionMultiCharacterJump.h"
#include "game/actions/ActionMultiCharacterMoveTo.h"
#include "game/actions/ActionMultiCharacterStandUp.h"
#include "game/actions/ActionMultiCharacterStop.h"
#include "game/actions/ConditionOnScreen.h"
#include "game/flow/LevelManager.h"
#include "toolkit/animation/CharacterState.h"
#include "toolkit/character/NavigationMarker.h"
#include "toolkit/scripting/ScriptTypes.h"

namespace game {

void RegisterActionTypes() {
    toolkit::ScriptTypes& types = toolkit::ScriptTypes::Get();
    // The "level" member comes from MultiCharacterAction, yet it is listed for each derived
    // action, since nothing here takes over the base class's fields. A new multi-character action
    // has to list it too; otherwise files cannot set it, Players finds no manager and the action
    // is skipped.
    types.AddAction<ActionMultiCharacterCrouch>("ActionMultiCharacterCrouch")
        .Field("level", &ActionMultiCharacterCrouch::level)
        .Field("layer", &ActionMultiCharacterCrouch::layer)
        .Field("avatarMask", &ActionMultiCharacterCrouch::avatarMask)
        .Field("stateAsset", &ActionMultiCharacterCrouch::stateAsset)
        .Field("weight", &ActionMultiCharacterCrouch::weight)
        .Field("transitionTime", &ActionMultiCharacterCrouch::transitionTime)
        .Field("speed", &ActionMultiCharacterCrouch::speed)
        .Field("height", &ActionMultiCharacterCrouch::height);
    types.AddAction<ActionMultiCharacterJump>("ActionMultiCharacterJump")
        .Field("level", &ActionMultiCharacterJump::level);
    types.AddAction<ActionMultiCharacterMoveTo>("ActionMultiCharacterMoveTo")
        .Field("level", &ActionMultiCharacterMoveTo::level)
        .Field("marker", &ActionMultiCharacterMoveTo::marker)
        .Field("stopThreshold", &ActionMultiCharacterMoveTo::stopThreshold);
    types.AddAction<ActionMultiCharacterStandUp>("ActionMultiCharacterStandUp")
        .Field("level", &ActionMultiCharacterStandUp::level)
        .Field("layer", &ActionMultiCharacterStandUp::layer)
        .Field("transitionTime", &ActionMultiCharacterStandUp::transitionTime)
        .Field("height", &ActionMultiCharacterStandUp::height);
    types.AddAction<ActionMultiCharacterStop>("ActionMultiCharacterStop")
        .Field("level", &ActionMultiCharacterStop::level);
    // Derives straight from toolkit::Action and selects its one character itself, so it has no
    // "level" field.
    types.AddAction<ActionChangeCharacterHeight>("ActionChangeCharacterHeight")
        .Field("character", &ActionChangeCharacterHeight::character)
        .Field("height", &ActionChangeCharacterHeight::height);
    // Conditions have their own Add call, apart from the actions.
    types.AddCondition<ConditionOnScreen>("ConditionOnScreen")
        .Field("target", &ConditionOnScreen::target)
        .Field("isVisible", &ConditionOnScreen::isVisible);
}

}  // namespace game
