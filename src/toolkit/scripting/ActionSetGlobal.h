#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "toolkit/scripting/Action.h"
#include "toolkit/variables/GlobalValue.h"

namespace engine {
class FieldReader;
}

namespace toolkit {

// Writes a global variable, converted to its kind. File fields: "name" (the variable) and
// "value": a number, a text, true/false, [x, y, z], {"template": path}, {"object": path}, null
// (an empty object reference) or {"global": "Other"} (the other variable's current value).
// An unknown name or a value that does not convert logs one error line; the list goes on.
class ActionSetGlobal : public Action {
public:
    std::string name;
    // The value to write; unset when copying from another global or writing a scene object.
    std::optional<GlobalValue> value;
    // The global to copy from when not empty.
    std::string fromGlobal;
    // The scene object to write when `writesObject` (a reference: {"object": path}).
    engine::Ref<engine::Object> object;
    bool writesObject = false;

    bool RunInstant(const ActionContext& context) override;

    // Field converter of "value".
    static bool ReadValue(ActionSetGlobal& action, const nlohmann::json& json,
                          engine::FieldReader& reader);
    static nlohmann::json WriteValue(const ActionSetGlobal& action);
};

}  // namespace toolkit
