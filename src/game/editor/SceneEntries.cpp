/*
 * Looks up, edits and writes the JSON entries of a scene, with an entry's template as the fallback
 * for what the entry lacks. Reads go through Key, Field and HasComponent, which try the entry
 * first and call the template lookup only when that fails; OwnComponent is the writing side and
 * touches the entry alone. Find walks object names down the children lists and gives back a list
 * and an index. The pointers and references returned point into the caller's documents, so they
 * last only until those are changed.
 */
#include "game/editor/SceneEntries.h"

#include <cmath>

namespace game {
namespace {

// An entry without a template, an empty lookup function and an unknown path all end as null, so
// callers have one case to test.
const nlohmann::json* TemplateRoot(const nlohmann::json& entry,
                                   const SceneEntries::TemplateLookup& templates) {
    std::string path = SceneEntries::TemplateOf(entry);
    return path.empty() || !templates ? nullptr : templates(path);
}

// The first component of the type wins, and later duplicates are not looked at. Malformed entries
// or components are passed over instead of throwing.
const nlohmann::json* ComponentIn(const nlohmann::json& entry, std::string_view type) {
    if (!entry.is_object() || !entry.contains("components") || !entry["components"].is_array())
        return nullptr;
    for (const nlohmann::json& component : entry["components"])
        if (component.is_object() && component.value("type", std::string()) == type)
            return &component;
    return nullptr;
}

}  // namespace

std::string SceneEntries::TemplateOf(const nlohmann::json& entry) {
    if (entry.is_object() && entry.contains("template") && entry["template"].is_string())
        return entry["template"].get<std::string>();
    return {};
}

std::string SceneEntries::NameOf(const nlohmann::json& entry, const TemplateLookup& templates) {
    const nlohmann::json* name = Key(entry, "name", templates);
    return name && name->is_string() ? name->get<std::string>() : std::string();
}

// An own key hides the template's whatever its value, even null or the wrong type; the two are not
// merged.
const nlohmann::json* SceneEntries::Key(const nlohmann::json& entry, std::string_view key,
                                        const TemplateLookup& templates) {
    if (!entry.is_object())
        return nullptr;
    std::string name(key);
    if (entry.contains(name))
        return &entry[name];
    const nlohmann::json* root = TemplateRoot(entry, templates);
    if (root && root->is_object() && root->contains(name))
        return &(*root)[name];
    return nullptr;
}

glm::vec3 SceneEntries::Vector(const nlohmann::json& entry, std::string_view key,
                               const TemplateLookup& templates, glm::vec3 fallback) {
    // A malformed own value gives the fallback, not the template's vector, because Key has already
    // settled on the entry.
    return ReadVector(Key(entry, key, templates)).value_or(fallback);
}

const nlohmann::json* SceneEntries::Field(const nlohmann::json& entry, std::string_view type,
                                          std::string_view field, const TemplateLookup& templates) {
    std::string name(field);
    // The fallback works per field: an own component that lacks this field still lets the
    // template's value through. That is why OwnComponent can append a component holding nothing
    // but its type.
    if (const nlohmann::json* own = ComponentIn(entry, type); own && own->contains(name))
        return &(*own)[name];
    if (const nlohmann::json* root = TemplateRoot(entry, templates))
        if (const nlohmann::json* inherited = ComponentIn(*root, type);
            inherited && inherited->contains(name))
            return &(*inherited)[name];
    return nullptr;
}

bool SceneEntries::HasComponent(const nlohmann::json& entry, std::string_view type,
                                const TemplateLookup& templates) {
    if (ComponentIn(entry, type))
        return true;
    const nlohmann::json* root = TemplateRoot(entry, templates);
    return root && ComponentIn(*root, type);
}

nlohmann::json& SceneEntries::OwnComponent(nlohmann::json& entry, std::string_view type) {
    // Indexing creates a null value when the key is missing; the check below turns that, or
    // anything else that is no array, into an empty list.
    nlohmann::json& components = entry["components"];
    if (!components.is_array())
        components = nlohmann::json::array();
    for (nlohmann::json& component : components)
        if (component.is_object() && component.value("type", std::string()) == type)
            return component;
    // Appending may move the list's elements, so references to this entry's other components must
    // not be kept across this call.
    components.push_back({{"type", std::string(type)}});
    return components.back();
}

SceneEntries::Place SceneEntries::Find(nlohmann::json& scene, std::string_view path,
                                       const TemplateLookup& templates) {
    if (!scene.is_object() || !scene.contains("objects") || path.empty())
        return {};
    nlohmann::json* list = &scene["objects"];
    // Each round matches one name and steps down. For "Room/Box" the first round finds "Room" and
    // goes on in its children with "Box"; the second sees no slash and returns the place.
    while (true) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        if (!list->is_array())
            return {};
        bool found = false;
        for (size_t index = 0; index < list->size(); ++index) {
            nlohmann::json& entry = (*list)[index];
            // The first sibling with the name is final: if the rest of the path is not under it, a
            // later sibling of the same name is not tried.
            if (NameOf(entry, templates) != name)
                continue;
            if (slash == std::string_view::npos)
                return {list, index};
            // Only children written in the entry itself are searched, not those of its template.
            // The check also keeps the indexing below from adding an empty key.
            if (!entry.contains("children"))
                return {};
            list = &entry["children"];
            path = path.substr(slash + 1);
            found = true;
            break;
        }
        if (!found)
            return {};
    }
}

const nlohmann::json* SceneEntries::FindConst(const nlohmann::json& scene, std::string_view path,
                                              const TemplateLookup& templates) {
    // The cast holds only as long as Find does not write: it tests for "objects" and "children"
    // before indexing them, as indexing a missing key would insert it.
    Place place = Find(const_cast<nlohmann::json&>(scene), path, templates);
    return place.list ? &place.Entry() : nullptr;
}

nlohmann::json SceneEntries::Reference(std::string_view path, std::string_view component) {
    nlohmann::json reference = {{"object", std::string(path)}};
    if (!component.empty())
        reference["component"] = std::string(component);
    return reference;
}

// Null is accepted, so the result of Key or Field can be passed straight in.
std::string SceneEntries::ReferencePath(const nlohmann::json* value) {
    if (value && value->is_object() && value->contains("object") && (*value)["object"].is_string())
        return (*value)["object"].get<std::string>();
    return {};
}

nlohmann::json SceneEntries::NumberJson(float value) {
    double rounded = std::round(static_cast<double>(value));
    // Float noise is absorbed here: 2.0000002f is within 1e-6 of 2 and is written 2. The size
    // limit keeps the cast within the integer's range.
    if (std::fabs(static_cast<double>(value) - rounded) < 1e-6 && std::fabs(rounded) < 1e9)
        return static_cast<long long>(rounded);
    // Through the shortest decimal of the float, so 0.1f is written 0.1 and not 0.10000000149.
    char text[32];
    // Seven significant digits do not tell all floats apart, so the last bits of a value may
    // change when it is written.
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return std::strtod(text, nullptr);
}

nlohmann::json SceneEntries::VectorJson(glm::vec3 value) {
    return nlohmann::json::array({NumberJson(value.x), NumberJson(value.y), NumberJson(value.z)});
}

// All or nothing: a wrong length or one element that is no number rejects the whole list, so no
// half-read vector gets out. Integers are accepted, which VectorJson relies on.
std::optional<glm::vec3> SceneEntries::ReadVector(const nlohmann::json* value) {
    if (!value || !value->is_array() || value->size() != 3)
        return std::nullopt;
    glm::vec3 out;
    for (int i = 0; i < 3; ++i) {
        if (!(*value)[static_cast<size_t>(i)].is_number())
            return std::nullopt;
        out[i] = (*value)[static_cast<size_t>(i)].get<float>();
    }
    return out;
}

}  // namespace game
