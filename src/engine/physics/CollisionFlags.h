#pragma once

#include <cstdint>

namespace engine {

// What a character controller's move touched, as bits: below (ground within the slope limit),
// above (a surface facing down) and sides (everything else).
enum class CollisionFlags : uint32_t {
    None = 0,
    Sides = 1u << 0,
    Above = 1u << 1,
    Below = 1u << 2,
};

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
// Whether `flags` holds any bit of `bits`.
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags bits) {
    return (flags & bits) != CollisionFlags::None;
}

}  // namespace engine
