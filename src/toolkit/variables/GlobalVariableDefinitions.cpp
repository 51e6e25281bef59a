/*
 * Reads the list of global variables from JSON into the asset and writes it back. Reading checks
 * each entry's keys, then its name, kind, saved flag and value; the kind has to come before the
 * value because it decides how the value is parsed. The first error ends the read, and the asset's
 * list is replaced only after every entry has passed, so a failed read leaves the old list in
 * place.
 */
#include "toolkit/variables/GlobalVariableDefinitions.h"

#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/FieldReader.h"

namespace toolkit {

bool GlobalVariableDefinitions::ReadVariables(GlobalVariableDefinitions& asset,
                                              const nlohmann::json& value,
                                              engine::FieldReader& reader) {
    if (!value.is_array()) {
        reader.Expected("a list of variables", value);
        return false;
    }
    std::vector<GlobalDefinition> read;
    std::set<std::string, std::less<>> names;
    for (size_t i = 0; i < value.size(); ++i) {
        engine::FieldReader::Scope entryScope(reader, i);
        const nlohmann::json& entry = value[i];
        if (!entry.is_object()) {
            reader.Expected("{\"name\", \"kind\", \"saved\", \"value\"}", entry);
            return false;
        }
        for (const auto& [key, item] : entry.items()) {
            // An unknown key fails the whole read, so a misspelling such as "save" is reported and
            // does not quietly leave `saved` false.
            if (key != "name" && key != "kind" && key != "saved" && key != "value") {
                engine::FieldReader::Scope scope(reader, key);
                reader.Error("unknown field \"" + key + "\" of a global variable");
                return false;
            }
        }
        GlobalDefinition definition;
        {
            engine::FieldReader::Scope scope(reader, std::string("name"));
            if (!entry.contains("name") || !entry["name"].is_string() ||
                entry["name"].get<std::string>().empty()) {
                // value() supplies null when the key is missing, which gives the message something
                // to describe. It needs a JSON object, which the check at the top of the loop
                // ensures.
                reader.Expected("a name", entry.value("name", nlohmann::json()));
                return false;
            }
            definition.name = entry["name"].get<std::string>();
            // insert reports false in `second` for a name already seen. Names compare exactly, so
            // "Score" and "score" are two variables.
            if (!names.insert(definition.name).second) {
                reader.Error("global variable \"" + definition.name + "\" is defined twice");
                return false;
            }
        }
        std::optional<GlobalKind> kind;
        {
            engine::FieldReader::Scope scope(reader, std::string("kind"));
            const nlohmann::json kindValue = entry.value("kind", nlohmann::json());
            if (kindValue.is_string())
                kind = GlobalValue::KindFromName(kindValue.get<std::string>());
            // A missing kind, one that is not a string and an unknown name all leave `kind` empty
            // and end here.
            if (!kind) {
                reader.Expected("number, text, bool, object or vector", kindValue);
                return false;
            }
        }
        if (entry.contains("saved")) {
            engine::FieldReader::Scope scope(reader, std::string("saved"));
            if (!entry["saved"].is_boolean()) {
                reader.Expected("true or false", entry["saved"]);
                return false;
            }
            definition.saved = entry["saved"].get<bool>();
        }
        if (entry.contains("value")) {
            engine::FieldReader::Scope scope(reader, std::string("value"));
            std::string error;
            // The kind is not stored on its own: GlobalDefinition::Kind() takes it from this
            // default, so the value must be parsed as exactly `*kind`.
            std::optional<GlobalValue> defaultValue =
                GlobalValue::FromJson(*kind, entry["value"], reader.Assets(), error);
            if (!defaultValue) {
                reader.Error(error);
                return false;
            }
            definition.defaultValue = std::move(*defaultValue);
        } else {
            // Without a default a variable starts at its kind's zero.
            static const GlobalValue kZeros[] = {0.0f, std::string(), false, nullptr,
                                                 glm::vec3(0.0f)};
            // The kind's number is the index, so kZeros must keep the order of GlobalKind: Text is
            // 1 and picks the empty string, Object is 3 and picks the empty reference.
            definition.defaultValue = kZeros[static_cast<int>(*kind)];
        }
        read.push_back(std::move(definition));
    }
    asset.variables = std::move(read);
    return true;
}

// Writes all four keys for each variable, even where the value is its kind's zero, in a form
// ReadVariables accepts. Starting from array() makes an empty list come out as [] and not null.
nlohmann::json GlobalVariableDefinitions::WriteVariables(const GlobalVariableDefinitions& asset) {
    nlohmann::json result = nlohmann::json::array();
    for (const GlobalDefinition& definition : asset.variables)
        result.push_back({{"name", definition.name},
                          {"kind", GlobalValue::KindName(definition.Kind())},
                          {"saved", definition.saved},
                          {"value", definition.defaultValue.ToJson()}});
    return result;
}

}  // namespace toolkit
