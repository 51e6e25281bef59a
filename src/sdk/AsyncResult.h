#pragma once

#include <cassert>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "sdk/Failure.h"

namespace sdk {

// The handle of an asynchronous service call (T = void when there is no value). Copies share one
// state. The services complete it through the MainThreadQueue, so its state changes only inside
// MainThreadQueue::Drain() and a main-thread routine can poll IsDone() each frame without
// blocking. Main thread only. A call whose service is shut down before answering never completes.
template <class T = void>
class AsyncResult {
public:
    // What Value() holds: T, or an empty placeholder when T is void.
    using ValueType = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    // A new, pending handle.
    AsyncResult() : state_(std::make_shared<State>()) {}

    // True once the call has succeeded or failed.
    bool IsDone() const { return state_->value.has_value() || state_->failure.has_value(); }

    // True once the call has succeeded.
    bool Succeeded() const { return state_->value.has_value(); }

    // True once the call has failed.
    bool Failed() const { return state_->failure.has_value(); }

    // The value of a call that succeeded. Only after Succeeded().
    const ValueType& Value() const {
        assert(Succeeded());
        return *state_->value;
    }

    // The failure of a call that failed. Only after Failed().
    const sdk::Failure& Error() const {
        assert(Failed());
        return *state_->failure;
    }

    // Service side: completes the call with a value. The first completion wins.
    void Resolve(ValueType value = ValueType{}) const {
        if (!IsDone())
            state_->value.emplace(std::move(value));
    }

    // Service side: completes the call with a failure. The first completion wins.
    void Reject(sdk::Failure failure) const {
        if (!IsDone())
            state_->failure.emplace(std::move(failure));
    }

private:
    struct State {
        std::optional<ValueType> value;
        std::optional<sdk::Failure> failure;
    };
    std::shared_ptr<State> state_;
};

}  // namespace sdk
