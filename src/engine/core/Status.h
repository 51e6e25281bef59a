#pragma once

#include <string>
#include <utility>

namespace engine {

// The outcome of an operation on outside input: success, or one message naming the file and the
// place. Must be checked.
class [[nodiscard]] Status {
public:
    Status() = default;
    static Status Error(std::string message) { return Status(std::move(message)); }

    bool Ok() const { return message_.empty(); }
    explicit operator bool() const { return Ok(); }
    const std::string& Message() const { return message_; }

private:
    explicit Status(std::string message) : message_(std::move(message)) {
        if (message_.empty())
            message_ = "unknown error";
    }
    std::string message_;
};

}  // namespace engine
