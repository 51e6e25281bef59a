#include "engine/assets/JsonFile.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/detail/WellFormedJson.h"
#include "engine/core/RegularFile.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Builds the document from the parser's events with an explicit stack, counting how deep it is,
// and stops the parse at the first list or object past the limit.
class DocumentBuilder {
public:
    DocumentBuilder(json& root, int maxDepth) : root_(root), maxDepth_(maxDepth) {}

    bool null() { return Add(nullptr); }
    bool boolean(bool value) { return Add(value); }
    bool number_integer(json::number_integer_t value) { return Add(value); }
    bool number_unsigned(json::number_unsigned_t value) { return Add(value); }
    bool number_float(json::number_float_t value, const json::string_t&) { return Add(value); }
    bool string(json::string_t& value) { return Add(std::move(value)); }
    bool binary(json::binary_t&) { return false; }  // JSON text has no binary values
    bool start_object(std::size_t) { return Open(json::object()); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool key(json::string_t& name) {
        key_ = std::move(name);
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& exception) {
        // A number too large is reported after it was read whole; point at its first digit.
        errorOffset_ = exception.id == 406 && position >= lastToken.size()
                           ? position - lastToken.size() + 1
                           : position;
        errorId_ = exception.id;
        errorText_ = exception.what();
        return false;
    }

    bool TooDeep() const { return tooDeep_; }
    std::size_t ErrorOffset() const { return errorOffset_; }
    int ErrorId() const { return errorId_; }
    const std::string& ErrorText() const { return errorText_; }

private:
    json* Place(json&& value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        json& slot = parent[key_];
        slot = std::move(value);
        return &slot;
    }
    bool Add(json&& value) {
        Place(std::move(value));
        return true;
    }
    bool Open(json&& container) {
        if (static_cast<int>(open_.size()) >= maxDepth_) {
            tooDeep_ = true;
            return false;
        }
        // A child is only ever placed in the innermost open container, so the pointers to the
        // outer ones stay valid while it fills.
        open_.push_back(Place(std::move(container)));
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    json& root_;
    int maxDepth_;
    std::vector<json*> open_;
    json::string_t key_;
    bool tooDeep_ = false;
    std::size_t errorOffset_ = 0;
    int errorId_ = 0;
    std::string errorText_;
};

// The byte offset of the first bracket that opens a level past `maxDepth`, skipping strings.
std::size_t OffsetPastDepth(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

std::string LineAndColumn(std::string_view text, std::size_t offset) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The library's text with bytes outside ASCII shown as <XX>: it quotes what it last read, which
// may be a broken byte that would make the message itself unreadable.
std::string Printable(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string shown;
    for (unsigned char c : text) {
        if (c < 0x80) {
            shown += static_cast<char>(c);
        } else {
            shown += {'<', kHex[c >> 4], kHex[c & 15], '>'};
        }
    }
    return shown;
}

// The library's message without its "[json.exception...] parse error at ...:" prefix.
std::string Reason(const DocumentBuilder& builder) {
    std::string detail = Printable(builder.ErrorText());
    if (builder.ErrorId() == 406) {
        std::size_t quote = detail.find('\'');
        return "a number beyond the range of a double" +
               (quote == std::string::npos ? std::string() : " (" + detail.substr(quote) + ")");
    }
    if (std::size_t at = detail.find("syntax error"); at != std::string::npos)
        return detail.substr(at);
    if (std::size_t bracket = detail.find("] "); bracket != std::string::npos)
        return detail.substr(bracket + 2);
    return detail;
}

}  // namespace

bool JsonFile::Parse(std::string_view text, const std::string& file, nlohmann::json& out,
                     std::string& error, int maxDepth) {
    json document;
    // Nearly every file is well formed: read in one quick pass. A refusal is read again by
    // the library, whose parser says what is wrong and where; so is the unforeseen (memory
    // running out), which the library's read below is guarded against.
    bool quick = false;
    try {
        quick = assets_detail::ReadWellFormedJson(text, document, maxDepth);
    } catch (const std::exception&) {
        quick = false;
    }
    if (quick) {
        out = std::move(document);
        return true;
    }
    document = json();
    DocumentBuilder builder(document, maxDepth);
    bool parsed = false;
    std::string thrown;
    try {
        parsed = json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& exception) {
        // The parser reports through the builder; this is only a guard against the unforeseen.
        thrown = exception.what();
    }
    if (parsed) {
        out = std::move(document);
        return true;
    }
    std::string where;
    std::string why;
    if (builder.TooDeep()) {
        where = LineAndColumn(text, OffsetPastDepth(text, maxDepth));
        why = "nested deeper than " + std::to_string(maxDepth) + " lists and objects";
    } else if (!thrown.empty()) {
        where = LineAndColumn(text, text.size());
        why = thrown;
    } else {
        std::size_t offset = builder.ErrorOffset() > 0 ? builder.ErrorOffset() - 1 : 0;
        where = LineAndColumn(text, offset);
        why = Reason(builder);
    }
    error = file + ": malformed JSON at " + where + ": " + why;
    return false;
}

bool JsonFile::ParseOutline(std::string_view text, const std::string& file, nlohmann::json& out,
                            std::string& error, bool& whole, int maxDepth) {
    json outline;
    bool quick = false;
    try {
        quick = assets_detail::ReadWellFormedJsonOutline(text, outline, maxDepth);
    } catch (const std::exception&) {
        quick = false;
    }
    whole = !quick;
    if (quick) {
        out = std::move(outline);
        return true;
    }
    return Parse(text, file, out, error, maxDepth);
}

bool JsonFile::Read(const std::string& file, nlohmann::json& out, std::string& error,
                    bool* missing) {
    std::string text;
    RegularFile::Outcome outcome = RegularFile::Read(file, text, error);
    if (missing)
        *missing = outcome == RegularFile::Outcome::Missing;
    if (outcome != RegularFile::Outcome::Read)
        return false;
    return Parse(text, file, out, error);
}

}  // namespace engine
