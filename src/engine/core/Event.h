#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Trackable.h"

namespace engine {

namespace detail {

// Identity of a listener: the receiver's address and the bytes of the member-function pointer.
struct ListenerKey {
    const void* receiver = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> operation{};

    bool operator==(const ListenerKey&) const = default;

    template <class R, class Method>
    static ListenerKey Of(const R* receiver, Method method) {
        static_assert(sizeof(Method) <= 2 * sizeof(void*));
        ListenerKey key;
        key.receiver = receiver;
        std::memcpy(key.operation.data(), &method, sizeof(Method));
        return key;
    }
};

// Listeners that are objects or components are skipped once they are gone.
template <class R>
std::weak_ptr<const void> LifeTokenOf(const R* receiver) {
    if constexpr (std::is_base_of_v<Trackable, R>) {
        return receiver->LifeToken();
    } else {
        return {};
    }
}

}  // namespace detail

// A multicast notification held by the notifier. Listeners attach and detach by (receiver,
// operation); attaching the same pair twice keeps one entry. Raising calls every listener attached
// when the raise began, in attach order; detaching during a raise is safe (a detached listener is
// not called afterwards), and listeners attached during a raise wait for the next one.
// Main thread only.
template <class... Args>
class Event {
public:
    // Attaches `receiver->*method`. A receiver that is an object or a component is dropped
    // silently once it is destroyed.
    template <class R, class Method>
    void Attach(R* receiver, Method method) {
        detail::ListenerKey key = detail::ListenerKey::Of(receiver, method);
        for (const Listener& listener : listeners_)
            if (!listener.removed && listener.key == key)
                return;
        listeners_.push_back({key, detail::LifeTokenOf(receiver), std::is_base_of_v<Trackable, R>,
                              [receiver, method](Args... args) { (receiver->*method)(args...); }});
    }

    // Attaches a free function or lambda under an explicit receiver key (for code that is not a
    // member function). Detach with the same receiver and `id`.
    template <class R>
    void AttachFunction(R* receiver, int id, std::function<void(Args...)> function) {
        detail::ListenerKey key = detail::ListenerKey::Of(receiver, id);
        for (const Listener& listener : listeners_)
            if (!listener.removed && listener.key == key)
                return;
        listeners_.push_back({key, detail::LifeTokenOf(receiver), std::is_base_of_v<Trackable, R>,
                              std::move(function)});
    }

    template <class R, class Method>
    void Detach(R* receiver, Method method) {
        DetachKey(detail::ListenerKey::Of(receiver, method));
    }

    template <class R>
    void DetachFunction(R* receiver, int id) {
        DetachKey(detail::ListenerKey::Of(receiver, id));
    }

    // Detaches every listener of `receiver`.
    void DetachAll(const void* receiver) {
        for (Listener& listener : listeners_)
            if (listener.key.receiver == receiver)
                listener.removed = true;
        Compact();
    }

    void Clear() {
        for (Listener& listener : listeners_)
            listener.removed = true;
        Compact();
    }

    // Calls every attached listener.
    void Raise(Args... args) {
        ++raising_;
        size_t count = listeners_.size();
        for (size_t i = 0; i < count; ++i) {
            if (listeners_[i].removed)
                continue;
            if (listeners_[i].tracked && listeners_[i].life.expired()) {
                listeners_[i].removed = true;
                continue;
            }
            // Copy: the listener may attach others and reallocate the list.
            auto call = listeners_[i].call;
            call(args...);
        }
        --raising_;
        Compact();
    }

    // Number of live listeners.
    size_t Count() const {
        size_t count = 0;
        for (const Listener& listener : listeners_)
            if (!listener.removed && !(listener.tracked && listener.life.expired()))
                ++count;
        return count;
    }

    bool Empty() const { return Count() == 0; }

private:
    struct Listener {
        detail::ListenerKey key;
        std::weak_ptr<const void> life;
        bool tracked = false;
        std::function<void(Args...)> call;
        bool removed = false;
    };

    void DetachKey(const detail::ListenerKey& key) {
        for (Listener& listener : listeners_)
            if (listener.key == key)
                listener.removed = true;
        Compact();
    }

    void Compact() {
        if (raising_ > 0)
            return;
        std::erase_if(listeners_, [](const Listener& listener) { return listener.removed; });
    }

    std::vector<Listener> listeners_;
    int raising_ = 0;
};

}  // namespace engine
