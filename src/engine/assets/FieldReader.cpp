/*
 * Records conversion errors with the place they occurred and queues object references for later.
 * The place is the current file plus the JSON pointer that scopes build up while converters
 * descend.
 */
#include "engine/assets/FieldReader.h"

namespace engine {

void FieldReader::Error(std::string_view message) {
    // An empty pointer means the whole document and is shown as "/".
    std::string pointer = where_.to_string();
    errors_.push_back(file_ + " " + (pointer.empty() ? "/" : pointer) + ": " +
                      std::string(message));
}

void FieldReader::Expected(std::string_view what, const nlohmann::json& got) {
    Error("expected " + std::string(what) + ", got " + DescribeJson(got));
}

void FieldReader::DeferReference(std::string path, std::function<std::string(Object&)> assign) {
    // File, place and relative root are copied into the entry because the reader will have moved
    // on when the reference is resolved.
    references_.push_back({std::move(path), file_, where_, relativeRoot_, std::move(assign)});
}

std::string DescribeJson(const nlohmann::json& value) {
    std::string text = value.dump();
    constexpr size_t kMaxLength = 60;
    // A cut text is exactly 60 bytes long: 57 of the value and three dots.
    if (text.size() > kMaxLength)
        text = text.substr(0, kMaxLength - 3) + "...";
    return text;
}

}  // namespace engine
