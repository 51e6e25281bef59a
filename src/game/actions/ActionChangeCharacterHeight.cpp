/*
 * Resolves one character through the action's selector, starting from the invoker, and hands its
 * object to ResizeCapsule.
 */
#include "game/actions/ActionChangeCharacterHeight.h"

#include "game/actions/CapsuleResize.h"
#include "game/actions/MultiCharacterAction.h"

namespace game {

bool ActionChangeCharacterHeight::RunInstant(const toolkit::ActionContext& context) {
    toolkit::Character* target = character.Resolve(context.Invoker());
    if (!target) {
        ReportActionField(*this, context, "character",
                          "selects no character; the action is skipped");
        // True means finished, so the list moves on past the skipped action.
        return true;
    }
    ResizeCapsule(target->GetObject(), height);
    return true;
}

}  // namespace game
