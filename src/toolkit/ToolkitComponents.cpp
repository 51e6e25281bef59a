/*
 * Tells the engine's registry and ScriptTypes which toolkit types exist, under which names files
 * refer to them, and which members each name fills. Components and data assets go into the
 * registry that is passed in, while actions and conditions go into ScriptTypes. The strings are
 * the names used in files, so renaming one breaks the files that use it, whereas a C++ member can
 * be renamed freely.
 */
#include "toolkit/ToolkitComponents.h"

#include "engine/assets/TypeBuilder.h"
#include "toolkit/scripting/ActionCheckConditions.h"
#include "toolkit/scripting/ActionList.h"
#include "toolkit/scripting/ActionPlaySound.h"
#include "toolkit/scripting/ActionSetActive.h"
#include "toolkit/scripting/ActionSetGlobal.h"
#include "toolkit/scripting/ActionWaitSeconds.h"
#include "toolkit/scripting/ConditionActive.h"
#include "toolkit/scripting/ConditionBool.h"
#include "toolkit/scripting/ConditionCompareNumber.h"
#include "toolkit/scripting/ScriptTypes.h"
#include "toolkit/scripting/TriggerOnEnter.h"
#include "toolkit/scripting/TriggerOnPointerDown.h"
#include "toolkit/scripting/TriggerOnStart.h"
#include "toolkit/variables/GlobalVariableDefinitions.h"

namespace toolkit {
namespace {

// A trigger type: the fields every trigger has, then what `more` adds.
template <class T, class More = void (*)(engine::TypeBuilder<T, engine::Component>&)>
void AddTrigger(
    engine::ComponentRegistry& registry, std::string name, int order = 0,
    More more = [](engine::TypeBuilder<T, engine::Component>&) {}) {
    // T must derive from Trigger, since the two shared fields are bound through Trigger's own
    // members. `more` is captured by value, so the callback does not depend on this call's
    // parameters. When no `more` is given, the default template argument makes it a plain function
    // pointer to an empty lambda.
    registry.AddComponent<T>(std::move(name), order, [more](auto& type) {
        type.Field("actions", &Trigger::actions).Field("conditions", &Trigger::conditions);
        more(type);
    });
}

// ScriptTypes::Get() takes no registry, so this runs once for each registry that
// RegisterToolkitComponents fills, not once per program.
void RegisterScriptTypes() {
    ScriptTypes& types = ScriptTypes::Get();
    types.AddAction<ActionWaitSeconds>("ActionWaitSeconds")
        .Field("seconds", &ActionWaitSeconds::seconds);
    types.AddAction<ActionSetActive>("ActionSetActive")
        .Field("target", &ActionSetActive::target)
        .Field("active", &ActionSetActive::active);
    // The value goes through a pair of read and write functions instead of a member pointer, so
    // ActionSetGlobal itself decides its form in files.
    types.AddAction<ActionSetGlobal>("ActionSetGlobal")
        .Field("name", &ActionSetGlobal::name)
        .CustomField("value", &ActionSetGlobal::ReadValue, &ActionSetGlobal::WriteValue);
    types.AddAction<ActionPlaySound>("ActionPlaySound")
        .Field("clip", &ActionPlaySound::clip)
        .Field("volume", &ActionPlaySound::volume);
    types.AddAction<ActionCheckConditions>("ActionCheckConditions")
        .Field("conditions", &ActionCheckConditions::conditions);

    types.AddCondition<ConditionCompareNumber>("ConditionCompareNumber")
        .Field("value", &ConditionCompareNumber::value)
        .Field("comparison", &ConditionCompareNumber::comparison)
        .Field("to", &ConditionCompareNumber::to);
    types.AddCondition<ConditionBool>("ConditionBool").Field("value", &ConditionBool::value);
    types.AddCondition<ConditionActive>("ConditionActive")
        .Field("target", &ConditionActive::target)
        .Field("active", &ConditionActive::active);
}

}  // namespace

void RegisterToolkitComponents(engine::ComponentRegistry& registry) {
    // ActionList stands for the whole set: a registry that holds it is taken to hold everything
    // below. Registering ActionList elsewhere on its own would make this function skip the rest.
    if (registry.FindType(typeid(ActionList)))
        return;
    RegisterScriptTypes();
    registry.AddComponent<ActionList>(
        "ActionList", [](auto& type) { type.Field("actions", &ActionList::actions); });
    // The only trigger here with an execution order of its own; the other two use 0.
    AddTrigger<TriggerOnStart>(registry, "TriggerOnStart", TriggerOnStart::kExecutionOrder);
    AddTrigger<TriggerOnEnter>(registry, "TriggerOnEnter", 0,
                               [](auto& type) { type.Field("tag", &TriggerOnEnter::tag); });
    AddTrigger<TriggerOnPointerDown>(registry, "TriggerOnPointerDown");
    registry.AddAsset<GlobalVariableDefinitions>("GlobalVariableDefinitions", [](auto& type) {
        type.CustomField("variables", &GlobalVariableDefinitions::ReadVariables,
                         &GlobalVariableDefinitions::WriteVariables);
    });
}

}  // namespace toolkit
