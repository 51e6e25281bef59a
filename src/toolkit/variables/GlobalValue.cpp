/*
 * Converts boxed global values between kinds and to and from text and JSON. The kind is the index
 * of the alternative held in the variant, so GlobalKind and Storage must list their entries in the
 * same order. The As functions return a value just for the exact kind and do not convert, which is
 * why code that has switched on Kind() may dereference their results directly. Conversion between
 * kinds goes through ConvertedTo, while FromJson accepts only the JSON type that belongs to the
 * requested kind.
 */
#include "toolkit/variables/GlobalValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/FieldReader.h"
#include "engine/assets/Template.h"

namespace toolkit {
namespace {

std::string FormatNumber(float number) {
    // Shortest text that reads back as the same float: 3 stays "3", 0.1f stays "0.1".
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    return error == std::errc() ? std::string(buffer, end) : std::to_string(number);
}

// Accepts text that is one whole finite number, with optional white space around it: " +3.5 "
// becomes 3.5, while "3.5x", "" and "1e99" give nothing.
std::optional<float> ParseNumber(const std::string& text) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(*begin)))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(end[-1])))
        --end;
    // from_chars does not accept a leading plus sign, so it is stepped over here.
    if (begin < end && *begin == '+')
        ++begin;
    float number = 0.0f;
    auto [stop, error] = std::from_chars(begin, end, number);
    // stop must reach end, or "12abc" would read as 12. The isfinite test is needed because
    // from_chars also accepts "inf" and "nan".
    if (error != std::errc() || stop != end || begin == end || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// Whether a file's number fits the single-precision float that number globals hold.
bool FitsFloat(const nlohmann::json& value) {
    if (!value.is_number())
        return false;
    // Compared as a double, before narrowing: 1e39 is finite here but exceeds the largest float,
    // about 3.4e38.
    double number = value.get<double>();
    return std::isfinite(number) && std::fabs(number) <= std::numeric_limits<float>::max();
}

// Ignores letter case but trims nothing, so "TRUE" reads as true while " true", "1" and "yes" give
// nothing.
std::optional<bool> ParseBool(const std::string& text) {
    std::string lower = text;
    // The unsigned char parameter matters: tolower is undefined for the negative values that a
    // plain char can give for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "true")
        return true;
    if (lower == "false")
        return false;
    return std::nullopt;
}

}  // namespace

std::optional<float> GlobalValue::AsNumber() const {
    if (const float* number = std::get_if<float>(&storage_))
        return *number;
    return std::nullopt;
}

std::optional<std::string> GlobalValue::AsText() const {
    if (const std::string* text = std::get_if<std::string>(&storage_))
        return *text;
    return std::nullopt;
}

std::optional<bool> GlobalValue::AsBool() const {
    if (const bool* flag = std::get_if<bool>(&storage_))
        return *flag;
    return std::nullopt;
}

std::optional<GlobalObject> GlobalValue::AsObject() const {
    if (const GlobalObject* object = std::get_if<GlobalObject>(&storage_))
        return *object;
    return std::nullopt;
}

std::optional<glm::vec3> GlobalValue::AsVector() const {
    if (const glm::vec3* vector = std::get_if<glm::vec3>(&storage_))
        return *vector;
    return std::nullopt;
}

std::optional<GlobalValue> GlobalValue::ConvertedTo(GlobalKind kind) const {
    // Objects and vectors can succeed only here, when asked for their own kind; the switch below
    // refuses them.
    if (Kind() == kind)
        return *this;
    switch (kind) {
        case GlobalKind::Number:
            if (auto flag = AsBool())
                return GlobalValue(*flag ? 1.0f : 0.0f);
            if (auto text = AsText())
                if (auto number = ParseNumber(*text))
                    return GlobalValue(*number);
            return std::nullopt;
        case GlobalKind::Text:
            if (auto number = AsNumber())
                return GlobalValue(FormatNumber(*number));
            if (auto flag = AsBool())
                return GlobalValue(std::string(*flag ? "true" : "false"));
            return std::nullopt;
        case GlobalKind::Bool:
            // Every number but zero counts as true, so 0.5 becomes true, and converting that back
            // gives 1, not 0.5.
            if (auto number = AsNumber())
                return GlobalValue(*number != 0.0f);
            if (auto text = AsText())
                if (auto flag = ParseBool(*text))
                    return GlobalValue(*flag);
            return std::nullopt;
        case GlobalKind::Object:
        case GlobalKind::Vector:
            return std::nullopt;
    }
    return std::nullopt;
}

std::string GlobalValue::Describe() const {
    switch (Kind()) {
        case GlobalKind::Number:
            return "the number " + FormatNumber(*AsNumber());
        case GlobalKind::Text:
            return "the text \"" + *AsText() + "\"";
        case GlobalKind::Bool:
            return *AsBool() ? "the bool true" : "the bool false";
        case GlobalKind::Object: {
            GlobalObject object = *AsObject();
            // A live object takes precedence when a template is set too. Once the object is
            // destroyed, the text falls back to the template or to the empty form.
            if (object.object)
                return "the object \"" + object.object->Path() + "\"";
            if (object.templateRef)
                return "the template \"" + object.templateRef->assetPath + "\"";
            return "an empty object reference";
        }
        case GlobalKind::Vector: {
            glm::vec3 v = *AsVector();
            return "the vector (" + FormatNumber(v.x) + ", " + FormatNumber(v.y) + ", " +
                   FormatNumber(v.z) + ")";
        }
    }
    return "a value";
}

std::string_view GlobalValue::KindName(GlobalKind kind) {
    switch (kind) {
        case GlobalKind::Number:
            return "number";
        case GlobalKind::Text:
            return "text";
        case GlobalKind::Bool:
            return "bool";
        case GlobalKind::Object:
            return "object";
        case GlobalKind::Vector:
            return "vector";
    }
    return "value";
}

// Compares against KindName so that the names are spelled in one place. The match is exact, so
// "Number" gives nothing, and a new kind must be added to this list as well.
std::optional<GlobalKind> GlobalValue::KindFromName(std::string_view name) {
    for (GlobalKind kind : {GlobalKind::Number, GlobalKind::Text, GlobalKind::Bool,
                            GlobalKind::Object, GlobalKind::Vector})
        if (KindName(kind) == name)
            return kind;
    return std::nullopt;
}

nlohmann::json GlobalValue::ToJson() const {
    switch (Kind()) {
        case GlobalKind::Number:
            // JSON holds the float as a double, so 0.1f is written as 0.10000000149011612 and
            // reads back as the same float.
            return *AsNumber();
        case GlobalKind::Text:
            return *AsText();
        case GlobalKind::Bool:
            return *AsBool();
        case GlobalKind::Object: {
            GlobalObject object = *AsObject();
            // The path is written just when no live object is held; with both set the result is
            // null, and the template is not written in the object's place.
            if (object.templateRef && !object.object)
                return object.templateRef->assetPath;
            return nullptr;
        }
        case GlobalKind::Vector: {
            glm::vec3 v = *AsVector();
            return nlohmann::json::array({v.x, v.y, v.z});
        }
    }
    return nullptr;
}

std::optional<GlobalValue> GlobalValue::FromJson(GlobalKind kind, const nlohmann::json& value,
                                                 engine::AssetDatabase* assets,
                                                 std::string& error) {
    auto expected = [&](std::string_view what) -> std::optional<GlobalValue> {
        error = "expected " + std::string(what) + ", got " + engine::DescribeJson(value);
        return std::nullopt;
    };
    switch (kind) {
        case GlobalKind::Number:
            if (!value.is_number())
                return expected("a number");
            // Tested after the type so that 1e39 is reported as out of range rather than as not a
            // number.
            if (!FitsFloat(value))
                return expected("a number within the range of a float");
            return GlobalValue(value.get<float>());
        case GlobalKind::Text:
            if (!value.is_string())
                return expected("a text");
            return GlobalValue(value.get<std::string>());
        case GlobalKind::Bool:
            if (!value.is_boolean())
                return expected("true or false");
            return GlobalValue(value.get<bool>());
        case GlobalKind::Object: {
            // Null is handled before assets is looked at, so an empty reference reads even without
            // an asset database.
            if (value.is_null())
                return GlobalValue(nullptr);
            if (!value.is_string())
                return expected("a template path or null");
            if (!assets) {
                error = "templates cannot be loaded here";
                return std::nullopt;
            }
            engine::TemplateRef loaded = assets->LoadTemplate(value.get<std::string>(), &error);
            // LoadTemplate was handed error to fill, so just the empty result is passed on.
            if (!loaded)
                return std::nullopt;
            return GlobalValue(std::move(loaded));
        }
        case GlobalKind::Vector: {
            if (!value.is_array() || value.size() != 3 ||
                !std::all_of(value.begin(), value.end(),
                             [](const nlohmann::json& item) { return item.is_number(); }))
                return expected("a list of 3 numbers");
            // Each item must fit by itself: [1, 2, 1e39] passes the shape check and is refused
            // here.
            if (!std::all_of(value.begin(), value.end(), FitsFloat))
                return expected("3 numbers within the range of a float");
            return GlobalValue(
                glm::vec3(value[0].get<float>(), value[1].get<float>(), value[2].get<float>()));
        }
    }
    return expected("a value");
}

}  // namespace toolkit
