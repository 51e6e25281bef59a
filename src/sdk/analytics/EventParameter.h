#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace sdk::analytics {

// The value of an event parameter: a 32-bit or 64-bit integer, a float, a double, text or a flag.
using EventValue = std::variant<std::int32_t, std::int64_t, float, double, std::string, bool>;

// One named parameter of a recorded event.
struct EventParameter {
    std::string name;
    EventValue value;
};

// The parameters of one event, in the order they are written to the event queue.
using EventParameters = std::vector<EventParameter>;

}  // namespace sdk::analytics
