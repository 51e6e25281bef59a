#pragma once

#include <cstdint>
#include <initializer_list>

#include "engine/assets/FieldCodecFwd.h"

namespace toolkit {

// Which regions of a character model an animation state moves. The default mask, and a mask
// written as null in files, covers the whole body; files otherwise list region names:
// ["legs", "spine", "arms", "head", "tail"]. A plain value, free to copy.
class BodyMask {
public:
    // The regions a model is split into; the tail region also holds the ears.
    enum class Region : uint32_t {
        Legs = 1u << 0,
        Spine = 1u << 1,
        Arms = 1u << 2,
        Head = 1u << 3,
        Tail = 1u << 4,
    };

    // The whole body.
    BodyMask() = default;
    // Only the listed regions.
    BodyMask(std::initializer_list<Region> regions);

    // Whether states on this mask move `region`.
    bool Covers(Region region) const { return (bits_ & static_cast<uint32_t>(region)) != 0; }
    // Whether every region is covered.
    bool IsWholeBody() const { return bits_ == kAll; }
    uint32_t Bits() const { return bits_; }

    bool operator==(const BodyMask&) const = default;

private:
    static constexpr uint32_t kAll = 0x1Fu;
    uint32_t bits_ = kAll;

    friend struct engine::FieldCodec<BodyMask>;
};

}  // namespace toolkit

template <>
struct engine::FieldCodec<toolkit::BodyMask> {
    static bool Read(const nlohmann::json& value, toolkit::BodyMask& out, FieldReader& reader);
    static nlohmann::json Write(const toolkit::BodyMask& value);
};
