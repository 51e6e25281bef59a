#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

class FieldReader;

// How colours are written in scene and material files: [r, g, b] or [r, g, b, a] with channels
// 0..1 (values above 1 are allowed for emission), or "#RRGGBB" / "#RRGGBBAA". A missing alpha is
// 1. Colours are authored in sRGB, as a colour picker shows them.
struct ColorCodec {
    // Reads one colour; reports through `reader` and returns false on a bad value.
    static bool Read(const nlohmann::json& value, glm::vec4& out, FieldReader& reader);
    // The file form of a colour: [r, g, b, a].
    static nlohmann::json Write(const glm::vec4& color);
};

}  // namespace engine
