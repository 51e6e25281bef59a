#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Event.h"

namespace engine {

// A single listener held by the notifier: setting a new one replaces the old. Cleared by
// (receiver, operation) so a listener only removes itself. A receiver that is an object or a
// component reads as unset once it is destroyed. Main thread only.
template <class... Args>
class Callback {
public:
    template <class R, class Method>
    void Set(R* receiver, Method method) {
        key_ = detail::ListenerKey::Of(receiver, method);
        life_ = detail::LifeTokenOf(receiver);
        tracked_ = std::is_base_of_v<Trackable, R>;
        call_ = [receiver, method](Args... args) { (receiver->*method)(args...); };
    }

    // Sets a free function or lambda; `owner` may be null, when it never expires.
    template <class R>
    void SetFunction(R* owner, std::function<void(Args...)> function) {
        key_ = detail::ListenerKey::Of(owner, 0);
        life_ = detail::LifeTokenOf(owner);
        tracked_ = owner && std::is_base_of_v<Trackable, R>;
        call_ = std::move(function);
    }

    // Clears the callback when it is `receiver->*method`.
    template <class R, class Method>
    void Clear(R* receiver, Method method) {
        if (key_ == detail::ListenerKey::Of(receiver, method))
            Reset();
    }

    void Reset() {
        call_ = nullptr;
        key_ = {};
        life_.reset();
        tracked_ = false;
    }

    bool IsSet() const { return call_ && !(tracked_ && life_.expired()); }

    // Calls the listener when one is set; otherwise does nothing.
    void Invoke(Args... args) const {
        if (!IsSet())
            return;
        auto call = call_;  // the call may replace this callback
        call(args...);
    }

private:
    detail::ListenerKey key_;
    std::weak_ptr<const void> life_;
    bool tracked_ = false;
    std::function<void(Args...)> call_;
};

}  // namespace engine
