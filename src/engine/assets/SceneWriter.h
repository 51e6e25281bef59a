#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class ComponentRegistry;

// Writes scene documents ({"objects": [...]}, README "Writing scenes") in the layout that level
// files keep under version control: one object entry per line while it fits in kLineWidth
// columns, else its own keys on the first line, its components one per line and its children
// below it, two spaces deeper per generation. Keys come in a fixed order whatever order they
// were read in: an entry's template, name, tag, layer, active, position, rotation and scale,
// then any other key, then components and children; a component's type, then its fields in
// the order its type registered them (alphabetical without a registry); references as object,
// component, call. Numbers keep their shortest exact form, so a document written and read back
// is equal to the one written. Writes values as they are: leaving out defaults is the caller's.
class SceneWriter {
public:
    // Where a one-line entry wraps, columns including its indent.
    static constexpr size_t kLineWidth = 120;

    // `registry` gives components' field order; it outlives the writer. Null: alphabetical.
    explicit SceneWriter(const ComponentRegistry* registry = nullptr) : registry_(registry) {}

    // The text of `scene`, ending with a newline. A document that is not an object with an
    // "objects" list is written compactly in the same key order.
    std::string Write(const nlohmann::json& scene) const;
    // One value on one line, keys ordered as in a file (for tests and messages).
    std::string Compact(const nlohmann::json& value) const;

private:
    void WriteEntry(const nlohmann::json& entry, size_t indent, std::string& out) const;
    void WriteCompact(const nlohmann::json& value, std::string_view componentType,
                      std::string& out) const;
    std::string Component(const nlohmann::json& component) const;

    const ComponentRegistry* registry_;
};

}  // namespace engine
