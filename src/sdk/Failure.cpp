/*
 * Maps a failure kind to a string literal through a switch without a default; a value outside the
 * enumerators ends at "Unknown".
 */
#include "sdk/Failure.h"

namespace sdk {

const char* FailureKindName(FailureKind kind) {
    switch (kind) {
        case FailureKind::Initialization:
            return "Initialization";
        case FailureKind::ConsentCheck:
            return "ConsentCheck";
        case FailureKind::NotInitialized:
            return "NotInitialized";
        case FailureKind::NotConfigured:
            return "NotConfigured";
    }
    return "Unknown";
}

}  // namespace sdk
