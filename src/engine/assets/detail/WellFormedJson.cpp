#include "engine/assets/detail/WellFormedJson.h"

#include <array>
#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace engine::assets_detail {
namespace {

using json = nlohmann::json;

// The bytes a text takes as they are, up to its closing quote: printable ASCII but the quote
// and the backslash. One look in this table per byte of every key and text.
constexpr std::array<bool, 256> kPlainTextBytes = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c)
        plain[static_cast<size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();

// One byte onto a text being kept; nothing for a text only checked.
template <bool kKeep>
void Append(std::string& out, char c) {
    if constexpr (kKeep)
        out += c;
}

// Reads one text; every early return is a refusal. In an outline only the root is built: lists
// and objects inside it are read for their form alone and left empty.
class Reader {
public:
    Reader(std::string_view text, bool outline)
        : p_(text.data()), end_(text.data() + text.size()), outline_(outline) {}

    bool Read(json& root, int maxDepth);

private:
    // One open list or object: the values of a list are appended, an object's members placed;
    // null when its values are only checked.
    struct Open {
        json* container;
        bool isObject;
    };

    void SkipSpace() {
        for (;;) {
            // Game files are indented with spaces: a run of them is passed eight at a time.
            if constexpr (std::endian::native == std::endian::little) {
                constexpr uint64_t kEightSpaces = 0x2020202020202020u;
                while (end_ - p_ >= 8) {
                    uint64_t eight;
                    std::memcpy(&eight, p_, 8);
                    if (uint64_t other = eight ^ kEightSpaces) {
                        p_ += std::countr_zero(other) / 8;
                        break;
                    }
                    p_ += 8;
                }
            }
            if (p_ == end_ || (*p_ != ' ' && *p_ != '\n' && *p_ != '\r' && *p_ != '\t'))
                return;
            ++p_;
        }
    }
    bool Next(char c) {
        if (p_ == end_ || *p_ != c)
            return false;
        ++p_;
        return true;
    }
    bool Word(std::string_view word) {
        if (static_cast<size_t>(end_ - p_) < word.size() ||
            std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        return true;
    }
    // The next member's key and colon in `object` (null: an object only checked); `slot` is
    // where its value goes, null when it is only checked.
    bool Member(json* object, json*& slot);
    // The value into `slot`, or only checked when `slot` is null.
    bool Scalar(json* slot);
    // A text from the byte after its opening quote, appended to `out` when kKeep.
    template <bool kKeep>
    bool String(std::string& out);
    template <bool kKeep>
    bool Escape(std::string& out);
    bool Hex4(unsigned& out);
    template <bool kKeep>
    bool Utf8(std::string& out);
    bool Number(json& slot);

    const char* p_;
    const char* end_;
    const bool outline_;
};

bool Reader::Read(json& root, int maxDepth) {
    std::vector<Open> open;
    open.reserve(16);
    json* slot = &root;
    for (;;) {
        // A value goes into `slot` (or is only checked, when it is null).
        SkipSpace();
        if (p_ == end_)
            return false;
        if (*p_ == '{' || *p_ == '[') {
            if (static_cast<int>(open.size()) >= maxDepth)
                return false;
            const bool isObject = *p_ == '{';
            ++p_;
            if (slot)
                *slot = isObject ? json(json::value_t::object) : json(json::value_t::array);
            // An outline fills the root only.
            json* container = outline_ && !open.empty() ? nullptr : slot;
            SkipSpace();
            if (!Next(isObject ? '}' : ']')) {
                open.push_back({container, isObject});
                if (isObject) {
                    if (!Member(container, slot))
                        return false;
                } else if (container) {
                    auto& elements = container->get_ref<json::array_t&>();
                    // Most lists are vectors and colours: one allocation for them.
                    elements.reserve(4);
                    slot = &elements.emplace_back();
                } else {
                    slot = nullptr;
                }
                continue;
            }
        } else if (!Scalar(slot)) {
            return false;
        }
        // The value is complete: go on in the innermost open container, closing those that end.
        for (;;) {
            if (open.empty()) {
                SkipSpace();
                return p_ == end_;
            }
            SkipSpace();
            const Open& innermost = open.back();
            if (Next(',')) {
                if (innermost.isObject) {
                    if (!Member(innermost.container, slot))
                        return false;
                } else if (innermost.container) {
                    slot = &innermost.container->get_ref<json::array_t&>().emplace_back();
                } else {
                    slot = nullptr;
                }
                break;
            }
            if (!Next(innermost.isObject ? '}' : ']'))
                return false;
            open.pop_back();
        }
    }
}

bool Reader::Member(json* object, json*& slot) {
    SkipSpace();
    std::string key;
    if (!Next('"') || !(object ? String<true>(key) : String<false>(key)))
        return false;
    SkipSpace();
    if (!Next(':'))
        return false;
    if (!object) {
        slot = nullptr;
        return true;
    }
    auto& members = object->get_ref<json::object_t&>();
    // A repeated key keeps its place and takes the later value.
    slot = &members.try_emplace(members.end(), std::move(key))->second;
    *slot = nullptr;
    return true;
}

bool Reader::Scalar(json* slot) {
    switch (*p_) {
        case '"': {
            ++p_;
            std::string text;
            if (!slot)
                return String<false>(text);
            if (!String<true>(text))
                return false;
            *slot = std::move(text);
            return true;
        }
        case 't':
            if (slot)
                *slot = true;
            return Word("true");
        case 'f':
            if (slot)
                *slot = false;
            return Word("false");
        case 'n':
            if (slot)
                *slot = nullptr;
            return Word("null");
        default: {
            // A number only checked is still read whole: whether it is refused depends on its
            // value. Numbers need no allocation.
            json checked;
            return Number(slot ? *slot : checked);
        }
    }
}

template <bool kKeep>
bool Reader::String(std::string& out) {
    // Most texts have no escapes and no bytes outside ASCII: taken in one piece.
    const char* start = p_;
    while (p_ != end_ && kPlainTextBytes[static_cast<unsigned char>(*p_)])
        ++p_;
    if (p_ != end_ && *p_ == '"') {
        if constexpr (kKeep)
            out.assign(start, p_);
        ++p_;
        return true;
    }
    if constexpr (kKeep)
        out.assign(start, p_);
    while (p_ != end_) {
        auto c = static_cast<unsigned char>(*p_);
        if (c == '"') {
            ++p_;
            return true;
        }
        if (c < 0x20)
            return false;
        if (c == '\\') {
            ++p_;
            if (!Escape<kKeep>(out))
                return false;
        } else if (c >= 0x80) {
            if (!Utf8<kKeep>(out))
                return false;
        } else {
            if constexpr (kKeep)
                out += static_cast<char>(c);
            ++p_;
        }
    }
    return false;
}

bool Reader::Hex4(unsigned& out) {
    if (end_ - p_ < 4)
        return false;
    out = 0;
    for (int i = 0; i < 4; ++i, ++p_) {
        char c = *p_;
        unsigned digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return false;
        }
        out = out * 16 + digit;
    }
    return true;
}

template <bool kKeep>
bool Reader::Escape(std::string& out) {
    if (p_ == end_)
        return false;
    char c = *p_++;
    switch (c) {
        case '"':
        case '\\':
        case '/':
            Append<kKeep>(out, c);
            return true;
        case 'b':
            Append<kKeep>(out, '\b');
            return true;
        case 'f':
            Append<kKeep>(out, '\f');
            return true;
        case 'n':
            Append<kKeep>(out, '\n');
            return true;
        case 'r':
            Append<kKeep>(out, '\r');
            return true;
        case 't':
            Append<kKeep>(out, '\t');
            return true;
        case 'u':
            break;
        default:
            return false;
    }
    unsigned code;
    if (!Hex4(code))
        return false;
    if (code >= 0xDC00 && code <= 0xDFFF)
        return false;  // the second half of a pair, alone
    if (code >= 0xD800 && code <= 0xDBFF) {
        unsigned low;
        if (!Next('\\') || !Next('u') || !Hex4(low) || low < 0xDC00 || low > 0xDFFF)
            return false;
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    if (code < 0x80) {
        Append<kKeep>(out, static_cast<char>(code));
    } else if (code < 0x800) {
        Append<kKeep>(out, static_cast<char>(0xC0 | (code >> 6)));
        Append<kKeep>(out, static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        Append<kKeep>(out, static_cast<char>(0xE0 | (code >> 12)));
        Append<kKeep>(out, static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        Append<kKeep>(out, static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        Append<kKeep>(out, static_cast<char>(0xF0 | (code >> 18)));
        Append<kKeep>(out, static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        Append<kKeep>(out, static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        Append<kKeep>(out, static_cast<char>(0x80 | (code & 0x3F)));
    }
    return true;
}

template <bool kKeep>
bool Reader::Utf8(std::string& out) {
    // Well-formed sequences only (RFC 3629): no overlong forms, no surrogates, nothing past
    // U+10FFFF.
    auto lead = static_cast<unsigned char>(*p_);
    int follow;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        follow = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        follow = 2;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        follow = 3;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return false;
    }
    if (end_ - p_ <= follow)
        return false;
    for (int i = 1; i <= follow; ++i) {
        auto c = static_cast<unsigned char>(p_[i]);
        if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF))
            return false;
    }
    if constexpr (kKeep)
        out.append(p_, static_cast<size_t>(follow + 1));
    p_ += follow + 1;
    return true;
}

bool Reader::Number(json& slot) {
    const char* start = p_;
    const bool negative = Next('-');
    auto digit = [&] { return p_ != end_ && *p_ >= '0' && *p_ <= '9'; };
    if (!digit())
        return false;
    // The integer as written, while it fits 64 bits.
    uint64_t whole = 0;
    bool wholeFits = true;
    // The significant digits, as many as 19 of them always fit, and the power of ten they are
    // scaled by; `dropped` when there were more.
    uint64_t mantissa = 0;
    int digits = 0;
    int exponent = 0;
    bool dropped = false;
    auto take = [&](bool fraction) {
        auto d = static_cast<unsigned>(*p_++ - '0');
        if (!fraction && wholeFits)
            wholeFits = !__builtin_mul_overflow(whole, 10, &whole) &&
                        !__builtin_add_overflow(whole, d, &whole);
        if (digits == 0 && d == 0) {
            exponent -= fraction ? 1 : 0;
        } else if (digits < 19) {
            mantissa = mantissa * 10 + d;
            ++digits;
            exponent -= fraction ? 1 : 0;
        } else {
            dropped = true;
            exponent += fraction ? 0 : 1;
        }
    };
    if (*p_ == '0') {
        ++p_;
    } else {
        while (digit())
            take(false);
    }
    bool isFloat = false;
    if (Next('.')) {
        isFloat = true;
        if (!digit())
            return false;
        while (digit())
            take(true);
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
        isFloat = true;
        ++p_;
        bool negativeExponent = false;
        if (!Next('+'))
            negativeExponent = Next('-');
        if (!digit())
            return false;
        int written = 0;
        while (digit()) {
            // Past any double's range either way; the exact figure no longer matters.
            if (written < 100000)
                written = written * 10 + (*p_ - '0');
            ++p_;
        }
        exponent += negativeExponent ? -written : written;
    }
    if (!isFloat && wholeFits) {
        // As the library reads integers: unsigned unless negative; past 64 bits, a double.
        constexpr uint64_t kMostNegative = uint64_t{1} << 63;
        if (!negative) {
            slot = static_cast<json::number_unsigned_t>(whole);
            return true;
        }
        if (whole <= kMostNegative) {
            slot = whole == kMostNegative ? INT64_MIN : -static_cast<json::number_integer_t>(whole);
            return true;
        }
    }
    double value;
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (!dropped && mantissa <= (uint64_t{1} << 53) && exponent >= -22 && exponent <= 22) {
        // Both factors are exact doubles, so one multiplication or division rounds the number
        // as the C library does.
        value = static_cast<double>(mantissa);
        value = exponent < 0 ? value / kPowers[-exponent] : value * kPowers[exponent];
        if (negative)
            value = -value;
    } else {
        // The rest as the library reads it, through strtod, which in a locale with another
        // decimal point reads differently: left to the library then.
        if (*std::localeconv()->decimal_point != '.')
            return false;
        std::string token(start, p_);
        value = std::strtod(token.c_str(), nullptr);
    }
    if (!std::isfinite(value))
        return false;
    slot = value;
    return true;
}

}  // namespace

bool ReadWellFormedJson(std::string_view text, nlohmann::json& out, int maxDepth) {
    return Reader(text, false).Read(out, maxDepth);
}

bool ReadWellFormedJsonOutline(std::string_view text, nlohmann::json& out, int maxDepth) {
    return Reader(text, true).Read(out, maxDepth);
}

}  // namespace engine::assets_detail
