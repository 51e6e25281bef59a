/*
 * Keeps track of where a read stands in a file, and turns failures into messages that name that
 * place. Codecs call Expected or Error, which join the current place with a short form of the
 * offending value and add the text to the error list. Object references are stored along with
 * their place, so a failure found later can still be reported where it was written.
 */
#include "engine/assets/FieldReader.h"

#include <cmath>
#include <limits>
#include <vector>

namespace engine {

nlohmann::json::json_pointer FieldReader::Where() const {
    return base_ ? JsonStep::Pointer(base_) / where_ : where_;
}

void FieldReader::Error(std::string_view message) {
    // An empty pointer means the whole document and is shown as "/".
    std::string pointer = Where().to_string();
    errors_.push_back(file_ + " " + (pointer.empty() ? "/" : pointer) + ": " +
                      std::string(message));
}

void FieldReader::Expected(std::string_view what, const nlohmann::json& got) {
    Error("expected " + std::string(what) + ", got " + DescribeJson(got));
}

bool FieldReader::FitsFloat(const nlohmann::json& value, float& out) {
    if (!value.is_number())
        return false;
    double number = value.get<double>();
    // Tested as a double, since converting a number beyond float's range is undefined. NaN passes
    // the size comparison, so it needs the isfinite test. `out` is written only on success.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
        return false;
    out = static_cast<float>(number);
    return true;
}

bool FieldReader::ReadFloat(const nlohmann::json& value, float& out) {
    if (FitsFloat(value, out))
        return true;
    Expected(value.is_number() ? "a number within the range of a float" : "a number", value);
    return false;
}

void FieldReader::DeferReference(std::string path, std::function<std::string(Object&)> assign) {
    // The place and the relative root are copied now because the reader moves on before the
    // reference is resolved. `base_` is copied as a pointer, so its steps must live until then.
    references_.push_back(
        {std::move(path), file_, base_, where_, relativeRoot_, std::move(assign)});
}

namespace {

constexpr size_t kMaxDescription = 60;

// One value's compact text; texts longer than a description are cut before they are printed.
std::string ScalarText(const nlohmann::json& value) {
    // Cutting a string by bytes can split a UTF-8 character, and by default dump throws on that;
    // this puts a replacement character there instead.
    constexpr auto kReplace = nlohmann::json::error_handler_t::replace;
    if (value.is_string() && value.get_ref<const std::string&>().size() > kMaxDescription)
        return nlohmann::json(value.get_ref<const std::string&>().substr(0, kMaxDescription))
            .dump(-1, ' ', false, kReplace);
    return value.dump(-1, ' ', false, kReplace);
}

}  // namespace

std::string DescribeJson(const nlohmann::json& value) {
    // Printed with a stack of its own and only as far as the description shows, so a value
    // nested however deep costs neither the call stack nor time.
    struct Open {
        const nlohmann::json* container;
        nlohmann::json::const_iterator next;
    };
    std::vector<Open> open;
    std::string text;
    // Writes a scalar at once, but for a container only its opening bracket; the loop below writes
    // the rest.
    auto begin = [&](const nlohmann::json& item) {
        if (!item.is_structured()) {
            text += ScalarText(item);
            return;
        }
        text += item.is_object() ? '{' : '[';
        open.push_back({&item, item.cbegin()});
    };
    begin(value);
    while (!open.empty() && text.size() <= kMaxDescription) {
        Open& innermost = open.back();
        const bool isObject = innermost.container->is_object();
        if (innermost.next == innermost.container->cend()) {
            text += isObject ? '}' : ']';
            open.pop_back();
            continue;
        }
        if (innermost.next != innermost.container->cbegin())
            text += ',';
        // Advance before calling begin, which may grow `open` and leave `innermost` dangling.
        auto item = innermost.next++;
        if (isObject)
            text += ScalarText(nlohmann::json(item.key())) + ':';
        begin(*item);
    }
    // A string of 100 characters arrives here as 60 plus two quotes, so it is over the limit and
    // ends as 57 characters and "...".
    if (text.size() > kMaxDescription)
        text = text.substr(0, kMaxDescription - 3) + "...";
    return text;
}

}  // namespace engine
