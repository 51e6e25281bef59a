/*
 * Turns a JSON scene document into text by splitting the work between layout and value formatting.
 * Write frames the object list and hands its entries to WriteEntry, which decides where lines
 * break and recurses into children. Whatever sits inside an entry is rendered on a single line by
 * WriteCompact, reached through Compact for plain values or through Component when a type should
 * set the field order. Both sort keys with OrderedKeys, each supplying its own rank function. The
 * text is built by appending to one string, and the only state kept between calls is the registry
 * pointer.
 */
#include "engine/assets/SceneWriter.h"

#include <algorithm>
#include <array>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"

namespace engine {
namespace {

// The keys of an object entry that come first, in this order; components and children last.
constexpr std::array<std::string_view, 8> kEntryKeys = {
    "template", "name", "tag", "layer", "active", "position", "rotation", "scale"};
// The keys of any other object (references, method calls, action entries) that come first.
constexpr std::array<std::string_view, 6> kValueKeys = {"type", "object", "component",
                                                        "call", "global", "template"};

// The rank of `key` in a fixed list, or the list's size when it is not there.
template <size_t N>
size_t RankIn(const std::array<std::string_view, N>& keys, std::string_view key) {
    return static_cast<size_t>(std::find(keys.begin(), keys.end(), key) - keys.begin());
}

// `object`'s keys: those ranked by `rank` first (lower first), the rest alphabetical (the
// document's own order).
template <class Rank>
std::vector<std::string> OrderedKeys(const nlohmann::json& object, Rank rank) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    // The sort must be stable: keys of equal rank, such as all those missing from a fixed list,
    // keep the alphabetical order in which the JSON object yielded them.
    std::stable_sort(keys.begin(), keys.end(), [&rank](const std::string& a, const std::string& b) {
        return rank(a) < rank(b);
    });
    return keys;
}

// Also used for keys, so that quotes and control characters in them are escaped. With the replace
// handler, invalid UTF-8 becomes the replacement character instead of making dump throw. NaN and
// infinity come out as null, which JSON has no other way to write.
std::string Scalar(const nlohmann::json& value) {
    // Strings keep their UTF-8 (a level's symbols read as written); numbers their exact form.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string SceneWriter::Compact(const nlohmann::json& value) const {
    std::string out;
    WriteCompact(value, {}, out);
    return out;
}

// Recurses through arrays and objects without ever adding a line break. An empty componentType
// means that the value is not a known component, and its keys then follow kValueKeys.
void SceneWriter::WriteCompact(const nlohmann::json& value, std::string_view componentType,
                               std::string& out) const {
    if (value.is_array()) {
        out += '[';
        for (size_t i = 0; i < value.size(); ++i) {
            if (i > 0)
                out += ", ";
            WriteCompact(value[i], {}, out);
        }
        out += ']';
        return;
    }
    if (!value.is_object()) {
        out += Scalar(value);
        return;
    }
    // Stays null without a registry, without a type name or for a type the registry does not know;
    // the ranking below then falls back to kValueKeys.
    const ComponentTypeRecord* record =
        registry_ && !componentType.empty() ? registry_->Find(componentType) : nullptr;
    std::vector<std::string> keys = OrderedKeys(value, [&](const std::string& key) -> size_t {
        if (key == "type")
            return 0;
        if (record) {
            for (size_t i = 0; i < record->fields.size(); ++i)
                if (record->fields[i].name == key)
                    return 1 + i;
            // Keys that match no field share the rank after the last field. With fields speed and
            // range, type ranks 0, speed 1, range 2 and anything else 3.
            return 1 + record->fields.size();
        }
        return RankIn(kValueKeys, key);
    });
    out += '{';
    bool first = true;
    for (const std::string& key : keys) {
        if (!first)
            out += ", ";
        first = false;
        out += Scalar(key) + ": ";
        // The type is not passed down: the registered field order applies to the component's own
        // keys, while objects nested in its fields follow kValueKeys.
        WriteCompact(value[key], {}, out);
    }
    out += '}';
}

std::string SceneWriter::Component(const nlohmann::json& component) const {
    std::string out;
    // The checks run in this order because a const lookup needs the key to exist and get would
    // throw on a value that is not a string. A malformed component is still written, just without
    // field order.
    std::string type =
        component.is_object() && component.contains("type") && component["type"].is_string()
            ? component["type"].get<std::string>()
            : std::string();
    WriteCompact(component, type, out);
    return out;
}

// Appends the entry with its indent but no trailing comma or newline; those belong to the caller,
// which knows whether another entry follows.
void SceneWriter::WriteEntry(const nlohmann::json& entry, size_t indent, std::string& out) const {
    const std::string pad(indent, ' ');
    if (!entry.is_object()) {
        out += pad + Compact(entry);
        return;
    }
    // Unlisted keys rank 8, the size of kEntryKeys, so components at 9 and children at 10 come
    // after them.
    std::vector<std::string> keys = OrderedKeys(entry, [](const std::string& key) -> size_t {
        if (key == "components")
            return kEntryKeys.size() + 1;
        if (key == "children")
            return kEntryKeys.size() + 2;
        return RankIn(kEntryKeys, key);
    });
    // The head: the entry's own keys, then its components inline.
    std::string head;
    for (const std::string& key : keys) {
        if (key == "components" || key == "children")
            continue;
        head += (head.empty() ? "" : ", ") + Scalar(key) + ": " + Compact(entry[key]);
    }
    const nlohmann::json* components =
        entry.contains("components") ? &entry["components"] : nullptr;
    const nlohmann::json* children = entry.contains("children") ? &entry["children"] : nullptr;
    // Components are rendered before any layout is chosen, since their lengths decide it; the same
    // texts then serve both the inline and the one-per-line form.
    std::vector<std::string> componentTexts;
    if (components && components->is_array())
        for (const nlohmann::json& component : *components)
            componentTexts.push_back(Component(component));
    std::string inlineComponents;
    if (components) {
        if (components->is_array()) {
            inlineComponents = "[";
            for (size_t i = 0; i < componentTexts.size(); ++i)
                inlineComponents += (i > 0 ? ", " : "") + componentTexts[i];
            inlineComponents += "]";
        } else {
            inlineComponents = Compact(*components);
        }
    }
    auto joined = [](const std::string& a, const std::string& b) {
        return a.empty() ? b : a + ", " + b;
    };
    std::string withComponents =
        components ? joined(head, "\"components\": " + inlineComponents) : head;
    // An empty children list counts as a leaf but is still written out, so the document reads back
    // equal. A children value that is not a list is no leaf and is handled further down.
    const bool leaf = !children || (children->is_array() && children->empty());
    if (leaf) {
        std::string line =
            "{" + (children ? joined(withComponents, "\"children\": []") : withComponents) + "}";
        // Only a non-empty component list can be broken up, so a leaf without one stays on one
        // line however long it is. At indent 1, a line of 119 characters still fits and one of 120
        // does not.
        if (indent + line.size() <= kLineWidth || !components || !components->is_array() ||
            components->empty()) {
            out += pad + line;
            return;
        }
    }
    // Too long for one line, or a parent: components one per line when they do not fit.
    std::string first = "{" + head;
    // The 2 allows for the braces around the entry. A parent whose components fit keeps them on
    // its first line, even though its children go below.
    if (components && components->is_array() && !componentTexts.empty() &&
        indent + withComponents.size() + 2 > kLineWidth) {
        out += pad + first + (head.empty() ? "" : ", ") + "\"components\": [";
        for (size_t i = 0; i < componentTexts.size(); ++i)
            out +=
                "\n" + pad + "  " + componentTexts[i] + (i + 1 < componentTexts.size() ? "," : "");
        out += "]";
    } else {
        out += pad + "{" + withComponents;
    }
    if (leaf) {
        out += children ? std::string(out.back() == '{' ? "" : ", ") + "\"children\": []}" : "}";
        return;
    }
    if (!children->is_array()) {
        // The last character tells whether a comma is due: right after the opening brace nothing
        // has been written yet, as in an entry that holds only children.
        out += std::string(out.back() == '{' ? "" : ", ") + "\"children\": " + Compact(*children) +
               "}";
        return;
    }
    out += std::string(out.back() == '{' ? "" : ", ") + "\"children\": [";
    for (size_t i = 0; i < children->size(); ++i) {
        out += "\n";
        WriteEntry((*children)[i], indent + 2, out);
        if (i + 1 < children->size())
            out += ",";
    }
    // Both brackets close on the last child's line, so nesting adds no lines of its own.
    out += "]}";
}

std::string SceneWriter::Write(const nlohmann::json& scene) const {
    // The shape is checked first because the lookups below rely on an object with an objects list.
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
        return Compact(scene) + "\n";
    std::string out = "{\"objects\": [";
    const nlohmann::json& objects = scene["objects"];
    for (size_t i = 0; i < objects.size(); ++i) {
        out += "\n";
        // Top-level entries start at indent 1, so their children stand at 3 and grandchildren at
        // 5.
        WriteEntry(objects[i], 1, out);
        if (i + 1 < objects.size())
            out += ",";
    }
    out += "]";
    // The document's other keys follow the object list in alphabetical order, each compact, so
    // none is lost when the file is rewritten.
    for (auto it = scene.begin(); it != scene.end(); ++it)
        if (it.key() != "objects")
            out += ", " + Scalar(it.key()) + ": " + Compact(it.value());
    out += "}\n";
    return out;
}

}  // namespace engine
