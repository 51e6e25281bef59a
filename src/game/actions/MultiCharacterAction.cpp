/*
 * Holds what the multi-character actions share: Players turns the level manager's roster into a
 * list of live characters, and ReportActionField builds the error text used by Players and by
 * actions with a bad field of their own.
 */
#include "game/actions/MultiCharacterAction.h"

#include <typeindex>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Object.h"
#include "game/flow/LevelManager.h"
#include "game/player/MyPlayerCharacter.h"
#include "toolkit/scripting/ActionList.h"
#include "toolkit/scripting/ScriptTypes.h"

namespace game {

void ReportActionField(const toolkit::Action& action, const toolkit::ActionContext& context,
                       const char* field, const std::string& problem) {
    // typeid on the reference yields the derived action's type, so one helper finds the right name
    // for different actions; an unregistered type is reported as "action".
    const toolkit::ScriptTypeRecord<toolkit::Action>* type =
        toolkit::ScriptTypes::Get().FindAction(std::type_index(typeid(action)));
    std::string where = type ? type->record.name : std::string("action");
    where += " (action " + std::to_string(context.index);
    if (const toolkit::ActionList* list = context.list.Get())
        where += " of the ActionList on \"" + list->GetObject().Path() + "\"";
    if (engine::Engine::Exists())
        where += ", scene " + engine::Engine::Get().Scenes().ActiveSceneName();
    engine::Log::Error(where + "): field " + field + " " + problem);
}

bool MultiCharacterAction::Players(const toolkit::ActionContext& context,
                                   std::vector<MyPlayerCharacter*>& players) const {
    // Cleared first, so entries from an earlier call do not remain, even when this returns false.
    players.clear();
    const LevelManager* manager = level.Get();
    if (!manager) {
        ReportActionField(*this, context, "level", "names no level manager; the action is skipped");
        return false;
    }
    // Empty handles are skipped. A roster with nobody alive still returns true, with an empty list
    // and no error. The pointers are raw, so an action that spans frames must turn them into
    // handles, as ActionMultiCharacterJump does.
    for (const engine::Ref<MyPlayerCharacter>& player : manager->players)
        if (player)
            players.push_back(player.Get());
    return true;
}

}  // namespace game
