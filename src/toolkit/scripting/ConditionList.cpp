/*
 * Evaluates a list of conditions as one logical AND and gives the list the file form of its
 * vector, so loading and saving pass straight through to the vector's codec.
 */
#include "toolkit/scripting/ConditionList.h"

#include <nlohmann/json.hpp>

#include "engine/assets/FieldCodec.h"

namespace toolkit {

bool ConditionList::Check(engine::Object* invoker) const {
    for (const std::unique_ptr<Condition>& condition : conditions)
        if (condition && !condition->Check(invoker))
            return false;
    return true;
}

}  // namespace toolkit

namespace engine {

// A list of conditions reads and writes as the list it holds.
bool FieldCodec<toolkit::ConditionList>::Read(const nlohmann::json& value,
                                              toolkit::ConditionList& out, FieldReader& reader) {
    return FieldCodec<decltype(out.conditions)>::Read(value, out.conditions, reader);
}

nlohmann::json FieldCodec<toolkit::ConditionList>::Write(const toolkit::ConditionList& value) {
    // decltype names the member's declared type, without the const of value, so this picks the
    // same codec as Read.
    return FieldCodec<decltype(value.conditions)>::Write(value.conditions);
}

}  // namespace engine
