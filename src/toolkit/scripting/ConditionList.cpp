/*
 * Holds unless a present condition fails, so null entries are passed over and cannot block it.
 */
#include "toolkit/scripting/ConditionList.h"

namespace toolkit {

bool ConditionList::Check(engine::Object* invoker) const {
    for (const std::unique_ptr<Condition>& condition : conditions)
        if (condition && !condition->Check(invoker))
            return false;
    return true;
}

}  // namespace toolkit
