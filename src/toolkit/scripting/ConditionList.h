#pragma once

#include <memory>
#include <vector>

#include "engine/assets/FieldCodecFwd.h"
#include "toolkit/scripting/Condition.h"

namespace toolkit {

// An ordered list of conditions that holds when every present condition holds; an empty list
// holds. Owns its conditions. Files write it as a list: [{"type": ...}, ...].
class ConditionList {
public:
    std::vector<std::unique_ptr<Condition>> conditions;

    // Asks each present condition in order, stopping at the first that fails.
    bool Check(engine::Object* invoker) const;
};

}  // namespace toolkit

template <>
struct engine::FieldCodec<toolkit::ConditionList> {
    static bool Read(const nlohmann::json& value, toolkit::ConditionList& out, FieldReader& reader);
    static nlohmann::json Write(const toolkit::ConditionList& value);
};
