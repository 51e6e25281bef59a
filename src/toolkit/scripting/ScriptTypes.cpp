/*
 * Turns actions and conditions into JSON and back through the registry of script types. Reading
 * finds the record by the "type" name, creates the object and lets the record's fields fill it;
 * writing finds the record by the object's runtime type and asks the same fields for their values.
 * Both kinds share the two templates, and the codecs at the end supply the lookup that fits. A
 * type therefore has to be registered before a file that names it is read.
 */
#include "toolkit/scripting/ScriptTypes.h"

#include <nlohmann/json.hpp>

#include "engine/assets/FieldReader.h"

namespace toolkit {
namespace {

// Reads {"type": name, ...fields} into a new script object of a registered type.
template <class Base>
bool ReadScript(const nlohmann::json& value, std::unique_ptr<Base>& out,
                engine::FieldReader& reader, std::string_view word,
                const ScriptTypeRecord<Base>* (ScriptTypes::*find)(std::string_view) const) {
    if (value.is_null()) {
        out.reset();
        return true;
    }
    if (!value.is_object() || !value.contains("type") || !value["type"].is_string()) {
        reader.Expected("{\"type\": " + std::string(word) + " type, ...fields}", value);
        return false;
    }
    const std::string typeName = value["type"].get<std::string>();
    // The member pointer selects FindAction or FindCondition, so one body serves both registries.
    const ScriptTypeRecord<Base>* type = (ScriptTypes::Get().*find)(typeName);
    if (!type) {
        engine::FieldReader::Scope scope(reader, std::string("type"));
        reader.Error("unknown " + std::string(word) + " type \"" + typeName + "\"");
        return false;
    }
    // Filled apart from `out`, which stays as it was when a field fails. Fields that the file
    // leaves out keep what create() gave them.
    std::unique_ptr<Base> made = type->create();
    for (const auto& [key, item] : value.items()) {
        if (key == "type")
            continue;
        // Opened before the lookup, so that an unknown field is also reported under its own key.
        engine::FieldReader::Scope scope(reader, key);
        const engine::FieldRecord* field = type->record.FindField(key);
        if (!field) {
            reader.Error("unknown field \"" + key + "\" of " + typeName);
            return false;
        }
        if (!field->read(made.get(), item, reader))
            return false;
    }
    // Only the pointer moves and the object keeps its address, which matters for references that
    // are resolved into it later, such as the one in ActionSetGlobal.
    out = std::move(made);
    return true;
}

// Writes each registered field, including those still at their defaults. An object whose type has
// no record becomes null, which reads back as an empty entry.
template <class Base>
nlohmann::json WriteScript(const Base* value, const ScriptTypeRecord<Base>* type) {
    if (!value || !type)
        return nullptr;
    nlohmann::json result = {{"type", type->record.name}};
    for (const engine::FieldRecord& field : type->record.fields)
        result[field.name] = field.write(value);
    return result;
}

}  // namespace

ScriptTypes& ScriptTypes::Get() {
    // Built on the first call, so code that runs during static initialization can already use it.
    static ScriptTypes types;
    return types;
}

}  // namespace toolkit

namespace engine {

bool FieldCodec<std::unique_ptr<toolkit::Action>>::Read(const nlohmann::json& value,
                                                        std::unique_ptr<toolkit::Action>& out,
                                                        FieldReader& reader) {
    // The parameter type of ReadScript picks the FindAction overload that takes a name; Write
    // below uses the one that takes a type_index.
    return toolkit::ReadScript<toolkit::Action>(value, out, reader, "action",
                                                &toolkit::ScriptTypes::FindAction);
}

nlohmann::json FieldCodec<std::unique_ptr<toolkit::Action>>::Write(
    const std::unique_ptr<toolkit::Action>& value) {
    if (!value)
        return nullptr;
    // Action has virtual methods, so typeid on this reference gives the derived type, for example
    // ActionSetActive. The null test has to come first because there is no object to refer to
    // otherwise.
    const toolkit::Action& action = *value;
    return toolkit::WriteScript<toolkit::Action>(
        value.get(), toolkit::ScriptTypes::Get().FindAction(std::type_index(typeid(action))));
}

bool FieldCodec<std::unique_ptr<toolkit::Condition>>::Read(const nlohmann::json& value,
                                                           std::unique_ptr<toolkit::Condition>& out,
                                                           FieldReader& reader) {
    return toolkit::ReadScript<toolkit::Condition>(value, out, reader, "condition",
                                                   &toolkit::ScriptTypes::FindCondition);
}

nlohmann::json FieldCodec<std::unique_ptr<toolkit::Condition>>::Write(
    const std::unique_ptr<toolkit::Condition>& value) {
    if (!value)
        return nullptr;
    // Looked up by the derived type in the same way as for actions, but among the conditions.
    const toolkit::Condition& condition = *value;
    return toolkit::WriteScript<toolkit::Condition>(
        value.get(), toolkit::ScriptTypes::Get().FindCondition(std::type_index(typeid(condition))));
}

}  // namespace engine
