#pragma once

// What number and bool properties share: reading a global variable and the {"global": name} form.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/assets/FieldReader.h"
#include "engine/core/Log.h"
#include "toolkit/variables/GlobalVariables.h"

namespace toolkit::detail {

inline std::optional<GlobalValue> ReadGlobal(const std::string& name, GlobalKind kind) {
    GlobalVariables* globals = GlobalVariables::Find();
    std::optional<GlobalValue> value = globals ? globals->Get(name) : std::nullopt;
    if (!value) {
        engine::Log::Error("script property: no global variable \"" + name + "\"");
        return std::nullopt;
    }
    std::optional<GlobalValue> converted = value->ConvertedTo(kind);
    if (!converted)
        engine::Log::Error("script property: global variable \"" + name + "\" holds " +
                           value->Describe() + ", not a " +
                           std::string(GlobalValue::KindName(kind)));
    return converted;
}

// {"global": "Name"}: the global's name, or empty after reporting a bad form.
inline std::string ReadGlobalForm(const nlohmann::json& value, engine::FieldReader& reader,
                                  std::string_view constantWord) {
    if (value.is_object() && value.size() == 1 && value.contains("global") &&
        value["global"].is_string() && !value["global"].get<std::string>().empty())
        return value["global"].get<std::string>();
    reader.Expected(std::string(constantWord) + " or {\"global\": name}", value);
    return {};
}

}  // namespace toolkit::detail
