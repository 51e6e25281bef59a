#pragma once

#include <array>
#include <string_view>

#include "engine/assets/EnumNames.h"
#include "toolkit/scripting/Condition.h"
#include "toolkit/scripting/NumberProperty.h"

namespace toolkit {

// Compares two numbers, each a constant or a global variable. File fields: "value", "comparison"
// ("Equal", "NotEqual", "Less", "LessOrEqual", "Greater", "GreaterOrEqual"; default "Equal") and
// "to". Equal means the same float; globals hold whole numbers exactly.
class ConditionCompareNumber : public Condition {
public:
    enum class Comparison { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

    NumberProperty value;
    Comparison comparison = Comparison::Equal;
    NumberProperty to;

    bool Check(engine::Object* invoker) override;
};

}  // namespace toolkit

template <>
struct engine::EnumNames<toolkit::ConditionCompareNumber::Comparison> {
    static constexpr std::array<std::string_view, 6> names = {
        "Equal", "NotEqual", "Less", "LessOrEqual", "Greater", "GreaterOrEqual"};
};
