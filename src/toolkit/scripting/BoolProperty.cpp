/*
 * Resolves a flag that is either a constant or a named global, and converts it from and to JSON.
 * An empty global_ marks the constant form, so Value and Write both test the name first. The
 * global is looked up at each Value call, not when the file is read.
 */
#include "toolkit/scripting/BoolProperty.h"

#include <nlohmann/json.hpp>

#include "toolkit/scripting/detail/PropertyReading.h"

namespace toolkit {

BoolProperty BoolProperty::FromGlobal(std::string name) {
    BoolProperty property;
    property.global_ = std::move(name);
    return property;
}

bool BoolProperty::Value() const {
    if (global_.empty())
        return constant_;
    std::optional<GlobalValue> value = detail::ReadGlobal(global_, GlobalKind::Bool);
    // The inner dereference has no check of its own: it relies on ReadGlobal returning a value of
    // the kind asked for.
    return value ? *value->AsBool() : false;
}

}  // namespace toolkit

namespace engine {

bool FieldCodec<toolkit::BoolProperty>::Read(const nlohmann::json& value,
                                             toolkit::BoolProperty& out, FieldReader& reader) {
    if (value.is_boolean()) {
        out = toolkit::BoolProperty(value.get<bool>());
        return true;
    }
    std::string global = toolkit::detail::ReadGlobalForm(value, reader, "true, false");
    // An empty name means no usable global form, and `out` keeps what it held.
    if (global.empty())
        return false;
    out = toolkit::BoolProperty::FromGlobal(std::move(global));
    return true;
}

nlohmann::json FieldCodec<toolkit::BoolProperty>::Write(const toolkit::BoolProperty& value) {
    if (!value.Global().empty())
        return {{"global", value.Global()}};
    return value.Constant();
}

}  // namespace engine
