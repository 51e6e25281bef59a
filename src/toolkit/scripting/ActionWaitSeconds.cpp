/*
 * Reads the seconds once as the wait begins, so a global that changes during the wait does not
 * alter its length.
 */
#include "toolkit/scripting/ActionWaitSeconds.h"

namespace toolkit {

engine::Routine ActionWaitSeconds::RunStepwise(ActionContext /*context*/) {
    co_await engine::Seconds{static_cast<double>(seconds.Value())};
}

}  // namespace toolkit
