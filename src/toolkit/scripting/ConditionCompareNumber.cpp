/*
 * Compares two numbers that are both read afresh at each check. An operand whose global is missing
 * reads as 0, so it equals a constant 0.
 */
#include "toolkit/scripting/ConditionCompareNumber.h"

namespace toolkit {

bool ConditionCompareNumber::Check(engine::Object* /*invoker*/) {
    const float left = value.Value();
    const float right = to.Value();
    switch (comparison) {
        case Comparison::Equal:
            return left == right;
        case Comparison::NotEqual:
            return left != right;
        case Comparison::Less:
            return left < right;
        case Comparison::LessOrEqual:
            return left <= right;
        case Comparison::Greater:
            return left > right;
        case Comparison::GreaterOrEqual:
            return left >= right;
    }
    // Reached only by a value outside the enumerators, which then counts as not holding.
    return false;
}

}  // namespace toolkit
