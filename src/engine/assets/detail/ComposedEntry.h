#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonStep.h"

namespace engine {

class Object;
struct ComponentTypeRecord;
struct FieldRecord;

namespace assets_detail {

struct ComposedObject;

// The keys an object entry may hold. The plain ones are read by the build as they are.
enum class EntryKey {
    Unknown,
    Template,
    Name,
    Components,
    Children,
    // Plain keys, in name order.
    Active,
    Layer,
    Position,
    Rotation,
    Scale,
    Tag,
};

// Which key `key` is, told by its length first: every key of every entry of a level is asked.
inline EntryKey EntryKeyOf(std::string_view key) {
    switch (key.size()) {
        case 3:
            return key == "tag" ? EntryKey::Tag : EntryKey::Unknown;
        case 4:
            return key == "name" ? EntryKey::Name : EntryKey::Unknown;
        case 5:
            return key == "layer"   ? EntryKey::Layer
                   : key == "scale" ? EntryKey::Scale
                                    : EntryKey::Unknown;
        case 6:
            return key == "active" ? EntryKey::Active : EntryKey::Unknown;
        case 8:
            return key == "position"   ? EntryKey::Position
                   : key == "template" ? EntryKey::Template
                   : key == "children" ? EntryKey::Children
                   : key == "rotation" ? EntryKey::Rotation
                                       : EntryKey::Unknown;
        case 10:
            return key == "components" ? EntryKey::Components : EntryKey::Unknown;
        default:
            return EntryKey::Unknown;
    }
}

// Where an author wrote a value: the file, the JSON pointer in it, and the template instance
// that the value's "./" paths start from (null outside templates).
struct Origin {
    const std::string* file = nullptr;
    // Null for the document's root.
    const JsonStep* where = nullptr;
    ComposedObject* relativeRoot = nullptr;
};

// One value of a composed object, still in the JSON of the file it came from (which outlives
// the load), with its origin.
struct SourcedValue {
    const nlohmann::json* value = nullptr;
    Origin origin;
    // The component field it is written to, as the composer found it (null for plain keys).
    const FieldRecord* field = nullptr;
    // Which plain key it is the value of (Unknown for component fields).
    EntryKey key = EntryKey::Unknown;
};

// Named values in name order, as a JSON object keeps its keys; a later value of a name
// replaces the earlier one. The names are the files' own keys.
class SourcedValues {
public:
    void Set(std::string_view name, const SourcedValue& value);
    void Reserve(size_t count) { items_.reserve(count); }
    const std::vector<std::pair<std::string_view, SourcedValue>>& Items() const { return items_; }

private:
    std::vector<std::pair<std::string_view, SourcedValue>> items_;
};

// One component of a composed object: its type and the last value written for each field.
struct ComposedComponent {
    const ComponentTypeRecord* record = nullptr;
    SourcedValues fields;
};

// One object as its template and every entry over it describe it together, before anything is
// built: the name, the plain keys (tag, layer, active, position, rotation, scale), the
// components in order and the children in order. Building reads each value exactly once.
struct ComposedObject {
    std::string name = "Object";
    SourcedValues keys;
    std::vector<ComposedComponent> components;
    std::vector<ComposedObject*> children;
    // The object built from this description; set by the loader as it builds.
    Object* built = nullptr;
};

}  // namespace assets_detail
}  // namespace engine
