/*
 * Yields a script's number from a stored constant or from a global looked up afresh on each call.
 * An empty global name marks the constant form, and both evaluation and writing branch on it.
 */
#include "toolkit/scripting/NumberProperty.h"

#include <nlohmann/json.hpp>

#include "toolkit/scripting/detail/PropertyReading.h"

namespace toolkit {

NumberProperty NumberProperty::FromGlobal(std::string name) {
    NumberProperty property;
    property.global_ = std::move(name);
    return property;
}

float NumberProperty::Value() const {
    if (global_.empty())
        return constant_;
    std::optional<GlobalValue> value = detail::ReadGlobal(global_, GlobalKind::Number);
    // ReadGlobal converts to Number before returning, so a value that is present has a number to
    // dereference: a global holding the text "3.5" gives 3.5.
    return value ? *value->AsNumber() : 0.0f;
}

}  // namespace toolkit

namespace engine {

bool FieldCodec<toolkit::NumberProperty>::Read(const nlohmann::json& value,
                                               toolkit::NumberProperty& out, FieldReader& reader) {
    if (value.is_number()) {
        float number = 0.0f;
        if (!reader.ReadFloat(value, number))
            return false;
        out = toolkit::NumberProperty(number);
        return true;
    }
    std::string global = toolkit::detail::ReadGlobalForm(value, reader, "a number");
    // An empty name means ReadGlobalForm has already reported the bad form; out keeps its earlier
    // value.
    if (global.empty())
        return false;
    out = toolkit::NumberProperty::FromGlobal(std::move(global));
    return true;
}

nlohmann::json FieldCodec<toolkit::NumberProperty>::Write(const toolkit::NumberProperty& value) {
    if (!value.Global().empty())
        return {{"global", value.Global()}};
    return value.Constant();
}

}  // namespace engine
