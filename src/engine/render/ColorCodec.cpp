/*
 * Turns colours into JSON and back. Strings go to ReadHex() and arrays are read number by number;
 * both paths fill a local colour first, so a failed read leaves the caller's value untouched.
 * Write() gives four numbers even for a colour that was read from hex text.
 */
#include "engine/render/ColorCodec.h"

#include <cctype>
#include <string>

#include "engine/assets/FieldReader.h"

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool ReadHex(const std::string& text, glm::vec4& out) {
    if (text.size() != 7 && text.size() != 9)
        return false;
    if (text[0] != '#')
        return false;
    // Starts at all ones so that a colour without alpha digits comes out opaque: "#FF8000" runs
    // the loop three times and gives (1, 0.502, 0, 1).
    glm::vec4 color(1.0f);
    for (size_t channel = 0; channel * 2 + 1 < text.size(); ++channel) {
        int high = HexDigit(text[1 + channel * 2]);
        int low = HexDigit(text[2 + channel * 2]);
        if (high < 0 || low < 0)
            return false;
        color[static_cast<int>(channel)] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    out = color;
    return true;
}

}  // namespace

bool ColorCodec::Read(const nlohmann::json& value, glm::vec4& out, FieldReader& reader) {
    if (value.is_string()) {
        if (ReadHex(value.get<std::string>(), out))
            return true;
        reader.Expected("a colour \"#RRGGBB\" or \"#RRGGBBAA\"", value);
        return false;
    }
    if (!value.is_array() || value.size() < 3 || value.size() > 4) {
        reader.Expected("a colour [r, g, b] or [r, g, b, a]", value);
        return false;
    }
    // Alpha stays 1 for a three-element array. Numbers are not clamped here, so emission above 1
    // gets through.
    glm::vec4 color(1.0f);
    for (size_t i = 0; i < value.size(); ++i) {
        FieldReader::Scope scope(reader, i);
        if (!reader.ReadFloat(value[i], color[static_cast<int>(i)]))
            return false;
    }
    out = color;
    return true;
}

nlohmann::json ColorCodec::Write(const glm::vec4& color) {
    return nlohmann::json::array({color.x, color.y, color.z, color.w});
}

}  // namespace engine
