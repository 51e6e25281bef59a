#pragma once

#include <memory>

namespace engine {

// Base of everything a Ref<T> or an event listener can point at: objects and components.
// It carries a liveness token that expires when the instance is deleted, so handles to it read
// empty afterwards instead of dangling.
class Trackable {
public:
    Trackable() = default;
    Trackable(const Trackable&) : Trackable() {}
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable() = default;

    // A weak view of the liveness token; expired once this instance is gone.
    std::weak_ptr<const void> LifeToken() const { return token_; }

private:
    std::shared_ptr<const void> token_ = std::make_shared<int>(0);
};

}  // namespace engine
