#pragma once

#include <memory>

#include "engine/assets/FieldCodecFwd.h"

namespace engine {
class Object;
}

namespace toolkit {

// A yes-or-no question a level script asks before it acts (DESIGN.md section 10). Conditions are
// owned by their ConditionList and registered with ScriptTypes so scene files can name them.
// Main thread only.
class Condition {
public:
    virtual ~Condition() = default;

    // Whether the condition holds now, asked for `invoker` (the object that set the script off;
    // may be null).
    virtual bool Check(engine::Object* invoker) = 0;
};

}  // namespace toolkit

// Conditions in files: {"type": "ConditionCompareNumber", ...}; null is an empty entry.
template <>
struct engine::FieldCodec<std::unique_ptr<toolkit::Condition>> {
    static bool Read(const nlohmann::json& value, std::unique_ptr<toolkit::Condition>& out,
                     FieldReader& reader);
    static nlohmann::json Write(const std::unique_ptr<toolkit::Condition>& value);
};
