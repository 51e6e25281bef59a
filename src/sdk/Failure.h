#pragma once

#include <string>

namespace sdk {

// What went wrong in an asynchronous service call, so that callers can tell the failures apart.
enum class FailureKind {
    Initialization,  // the services could not start (bad options, or the service refused)
    ConsentCheck,    // the required-consent check could not be answered
    NotInitialized,  // the call needs the services started, and they are not (yet)
    NotConfigured,   // no service back end has been set up by the app
};

// The failure of an asynchronous service call: its kind and one line for the log.
struct Failure {
    FailureKind kind = FailureKind::Initialization;
    std::string message;
};

// The name of `kind` for logs ("ConsentCheck"...).
const char* FailureKindName(FailureKind kind);

}  // namespace sdk
