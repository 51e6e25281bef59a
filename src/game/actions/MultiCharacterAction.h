#pragma once

#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "toolkit/scripting/Action.h"

namespace game {

class LevelManager;
class MyPlayerCharacter;

// The base of the level-script actions that act on every player character of the level at
// once, in the order of the level manager's roster. File field: "level" ({"object":
// "LevelManager", "component": "LevelManager"}), required.
class MultiCharacterAction : public toolkit::Action {
public:
    // Source of the roster; not owned.
    engine::Ref<LevelManager> level;

protected:
    // The live characters of the roster in roster order. False, with one error naming the
    // script and the field, when `level` is not set or its object is gone: the caller skips
    // its work and the list goes on.
    bool Players(const toolkit::ActionContext& context,
                 std::vector<MyPlayerCharacter*>& players) const;
};

// Logs one error about the action `action` at its place in its list: "ActionX (action 2 of the
// ActionList on "Zone", scene Level15): field marker is not set; ...". `problem` continues the
// sentence after the field's name.
void ReportActionField(const toolkit::Action& action, const toolkit::ActionContext& context,
                       const char* field, const std::string& problem);

}  // namespace game
