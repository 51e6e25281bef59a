/*
 * Writes one global variable when the action runs, and converts the action's value field from and
 * to JSON. ReadValue sorts the JSON by its shape into one of three sources: another global's name,
 * a scene object reference or a constant. RunInstant and WriteValue test these in the same order,
 * so a global to copy wins over an object, and an object over a constant. RunInstant returns true
 * on every path, so the list goes on even when nothing was written.
 */
#include "toolkit/scripting/ActionSetGlobal.h"

#include <nlohmann/json.hpp>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/FieldReader.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "toolkit/variables/GlobalVariables.h"

namespace toolkit {

bool ActionSetGlobal::RunInstant(const ActionContext& /*context*/) {
    GlobalVariables* globals = GlobalVariables::Find();
    if (!globals) {
        engine::Log::Error("ActionSetGlobal: the toolkit's global variables are not installed");
        return true;
    }
    if (!fromGlobal.empty()) {
        // Looked up on each run, so the copy takes what the other global holds at that moment, not
        // at load.
        std::optional<GlobalValue> source = globals->Get(fromGlobal);
        if (!source) {
            engine::Log::Error("ActionSetGlobal: no global variable \"" + fromGlobal +
                               "\" to copy into \"" + name + "\"");
            return true;
        }
        globals->Set(name, *source);
        return true;
    }
    if (writesObject) {
        globals->Set(name, GlobalValue(object.Get()));
    } else if (value) {
        globals->Set(name, *value);
    }
    return true;
}

bool ActionSetGlobal::ReadValue(ActionSetGlobal& action, const nlohmann::json& json,
                                engine::FieldReader& reader) {
    // Clears what an earlier read left: a stale fromGlobal would win over the new value. The old
    // object may stay, as it is ignored while writesObject is false.
    action.fromGlobal.clear();
    action.value.reset();
    action.writesObject = false;
    std::string error;
    if (json.is_number()) {
        float number = 0.0f;
        if (!reader.ReadFloat(json, number))
            return false;
        action.value = GlobalValue(number);
    } else if (json.is_string()) {
        action.value = GlobalValue(json.get<std::string>());
    } else if (json.is_boolean()) {
        action.value = GlobalValue(json.get<bool>());
    } else if (json.is_null()) {
        // Null sets a value that holds an empty reference; leaving value unset would make the run
        // write nothing.
        action.value = GlobalValue(nullptr);
    } else if (json.is_array()) {
        // A failed conversion leaves value unset, and the check at the end reports the error text.
        action.value = GlobalValue::FromJson(GlobalKind::Vector, json, reader.Assets(), error);
    } else if (json.is_object() && json.size() == 1 && json.contains("global") &&
               json["global"].is_string()) {
        action.fromGlobal = json["global"].get<std::string>();
        return true;
    } else if (json.is_object() && json.size() == 1 && json.contains("template")) {
        engine::FieldReader::Scope scope(reader, std::string("template"));
        action.value =
            GlobalValue::FromJson(GlobalKind::Object, json["template"], reader.Assets(), error);
        if (!action.value) {
            reader.Error(error);
            return false;
        }
        return true;
    } else if (json.is_object() && json.size() == 1 && json.contains("object")) {
        // Resolved once the whole file is built, into the action in place.
        action.writesObject = true;
        return engine::FieldCodec<engine::Ref<engine::Object>>::Read(json, action.object, reader);
    } else {
        error =
            "expected a number, a text, true/false, [x, y, z], {\"template\": path}, "
            "{\"object\": path}, null or {\"global\": name}, got " +
            engine::DescribeJson(json);
    }
    if (!action.value) {
        reader.Error(error);
        return false;
    }
    return true;
}

nlohmann::json ActionSetGlobal::WriteValue(const ActionSetGlobal& action) {
    if (!action.fromGlobal.empty())
        return {{"global", action.fromGlobal}};
    if (action.writesObject)
        return engine::FieldCodec<engine::Ref<engine::Object>>::Write(action.object);
    if (!action.value)
        return nullptr;
    // An object constant is written as its template's path, or as null without a template, which
    // reads back as an empty reference.
    if (std::optional<GlobalObject> object = action.value->AsObject()) {
        if (object->templateRef)
            return {{"template", object->templateRef->assetPath}};
        return nullptr;
    }
    return action.value->ToJson();
}

}  // namespace toolkit
