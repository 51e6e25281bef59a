#pragma once

#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// A place in a JSON document as a chain of steps up to its root: cheap to extend and to keep
// while a file is read, turned into a JSON pointer only for a message. Each step refers to its
// parent and to a key that lives as long as the document (or a literal). Owned by whoever reads
// the document.
struct JsonStep {
    // The step before this one; null for the first below the root.
    const JsonStep* parent = nullptr;
    // The member's key; empty for an array element.
    std::string_view key;
    // The element's index when `key` is empty.
    size_t index = 0;

    // The JSON pointer from the root to `step` (the root itself for null).
    static nlohmann::json::json_pointer Pointer(const JsonStep* step);
};

}  // namespace engine
