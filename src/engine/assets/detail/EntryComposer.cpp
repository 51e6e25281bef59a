/*
 * Composing is a recursion: Compose obtains an object, new or from InstanceOf, and ApplyKeys lays
 * the entry over it, whose children lead back into Compose. InstanceOf loads a template and comes
 * through ComposeTemplate and ComposeInstance to the same Compose, so templates and plain entries
 * share one path. Values are not read here: each is kept as a pointer into the JSON with an
 * Origin, so documents, steps and file names have to stay in place as long as the composed objects
 * are used. An error is reported where it is found and passed up as false or null.
 */
#include "engine/assets/detail/EntryComposer.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldReader.h"
#include "engine/assets/Template.h"

namespace engine::assets_detail {

// Keeps items_ sorted by name, which the binary search relies on, with each name there once. With
// "a" and "c" held, setting "b" finds "c" and inserts before it; setting "a" again replaces only
// the value.
void SourcedValues::Set(std::string_view name, const SourcedValue& value) {
    auto it =
        std::lower_bound(items_.begin(), items_.end(), name,
                         [](const auto& item, std::string_view key) { return item.first < key; });
    if (it != items_.end() && it->first == name) {
        it->second = value;
    } else {
        items_.emplace(it, name, value);
    }
}

EntryComposer::EntryComposer(const ComponentRegistry& registry, AssetDatabase& assets,
                             FieldReader& reader)
    : registry_(registry), assets_(assets), reader_(reader) {}

// A deque does not move its elements when it grows at the end, so the address of this name holds
// while further files are added. The null step stands for the document's root.
Origin EntryComposer::RootOf(std::string file) {
    return Origin{&fileNames_.emplace_back(std::move(file)), nullptr, nullptr};
}

const JsonStep* EntryComposer::NewStep(const JsonStep& step) {
    // The counter starts at kStepsPerBlock, so the first call allocates and back() is not reached
    // on an empty list. Growing stepBlocks_ moves the owning pointers, not the arrays, so steps
    // handed out earlier stay valid.
    if (stepsInLastBlock_ == kStepsPerBlock) {
        stepBlocks_.push_back(std::make_unique<JsonStep[]>(kStepsPerBlock));
        stepsInLastBlock_ = 0;
    }
    JsonStep& added = stepBlocks_.back()[stepsInLastBlock_++];
    added = step;
    return &added;
}

// Steps link upwards: components, 2, type is three steps, each holding the one above it, and
// siblings share the steps over them. The key is kept as a view, not copied.
Origin EntryComposer::At(const Origin& origin, std::string_view key) {
    return {origin.file, NewStep(JsonStep{origin.where, key, 0}), origin.relativeRoot};
}

Origin EntryComposer::At(const Origin& origin, size_t index) {
    return {origin.file, NewStep(JsonStep{origin.where, {}, index}), origin.relativeRoot};
}

ComposedObject* EntryComposer::ComposeEntry(const nlohmann::json& entry, const Origin& origin) {
    return Compose(entry, origin, false);
}

ComposedObject* EntryComposer::ComposeTemplate(const TemplateRef& source) {
    return ComposeInstance(source, source->root, Origin{&source->file, nullptr, nullptr});
}

ComposedObject* EntryComposer::ComposeTemplatePart(const TemplateRef& source,
                                                   const nlohmann::json::json_pointer& part) {
    // Collected from the last token to the first: /children/1 gives "1", then "children", so the
    // walk below runs in reverse. An empty pointer gives no tokens and the root itself is
    // composed.
    std::vector<std::string> tokens;
    for (nlohmann::json::json_pointer rest = part; !rest.empty(); rest = rest.parent_pointer())
        tokens.push_back(rest.back());
    // Walked a step at a time, so that the origin holds the steps the part stands at.
    Origin origin{&source->file, nullptr, nullptr};
    const nlohmann::json* entry = &source->root;
    for (auto token = tokens.rbegin(); token != tokens.rend(); ++token) {
        if (entry->is_object()) {
            auto member = entry->find(*token);
            if (member != entry->end()) {
                // The key is taken from the document and not from the token, because the step
                // keeps a view and the tokens are gone when this method returns.
                origin = At(origin, member.key());
                entry = &*member;
                continue;
            }
        } else if (entry->is_array()) {
            size_t index = 0;
            auto [end, error] =
                std::from_chars(token->data(), token->data() + token->size(), index);
            // The whole token must be an index inside the list, without leading zeros: "0" and
            // "12" can pass, "01", "12x" and "-" cannot.
            if (error == std::errc() && end == token->data() + token->size() &&
                index < entry->size() && (token->size() == 1 || token->front() != '0')) {
                origin = At(origin, index);
                entry = &(*entry)[index];
                continue;
            }
        }
        // Reached for a missing member, a bad index or a value that has nothing below it; the
        // origin is then the last entry that was found.
        Fail(origin, "no entry " + part.to_string() + " in template \"" + source->assetPath + "\"");
        return nullptr;
    }
    return ComposeInstance(source, *entry, origin);
}

ComposedObject* EntryComposer::ComposeInstance(const TemplateRef& source,
                                               const nlohmann::json& entry, const Origin& origin) {
    // Held before composing starts, since the values and origins made from here on point into this
    // template's JSON and file name.
    templates_.push_back(source);
    templateStack_.push_back(source->assetPath);
    ComposedObject* instance = Compose(entry, origin, true);
    // Popped after a failure as well. The stack holds only the templates around the current entry,
    // so two siblings may use the same one.
    templateStack_.pop_back();
    return instance;
}

ComposedObject* EntryComposer::Compose(const nlohmann::json& entry, Origin origin, bool ownRoot) {
    if (!entry.is_object()) {
        FailExpected(origin, "an object entry", entry);
        return nullptr;
    }
    auto templatePath = entry.find("template");
    // The objects live in a deque, so this pointer survives the objects that nested children and
    // templates add.
    ComposedObject* object = templatePath != entry.end()
                                 ? InstanceOf(*templatePath, At(origin, "template"))
                                 : &objects_.emplace_back();
    if (!object)
        return nullptr;
    // Set before the keys are applied, because every origin made below copies it. When a
    // template's root entry names another template, both get the same object as their root.
    if (ownRoot)
        origin.relativeRoot = object;
    return ApplyKeys(*object, entry, origin) ? object : nullptr;
}

ComposedObject* EntryComposer::InstanceOf(const nlohmann::json& path, const Origin& origin) {
    if (!path.is_string()) {
        FailExpected(origin, "a template path", path);
        return nullptr;
    }
    const std::string& name = path.get_ref<const std::string&>();
    if (std::find(templateStack_.begin(), templateStack_.end(), name) != templateStack_.end()) {
        Fail(origin, "template \"" + name + "\" contains itself");
        return nullptr;
    }
    // With 16 templates open the stack is full: the sixteenth may be composed, a seventeenth
    // inside it is refused.
    if (templateStack_.size() >= static_cast<size_t>(kMaxTemplateDepth)) {
        Fail(origin, "templates nested more than " + std::to_string(kMaxTemplateDepth) +
                         " deep (\"" + templateStack_.front() + "\" holds the outermost)");
        return nullptr;
    }
    std::string error;
    TemplateRef source = assets_.LoadTemplate(name, &error);
    if (!source) {
        Fail(origin, error);
        return nullptr;
    }
    return ComposeTemplate(source);
}

bool EntryComposer::ApplyKeys(ComposedObject& object, const nlohmann::json& entry,
                              const Origin& origin) {
    // Throws on anything but an object; both callers have checked that before.
    const auto& members = entry.get_ref<const nlohmann::json::object_t&>();
    for (const auto& [key, value] : members) {
        const EntryKey which = EntryKeyOf(key);
        if (which == EntryKey::Template)
            continue;
        Origin at = At(origin, key);
        switch (which) {
            case EntryKey::Name:
                if (!value.is_string())
                    return FailExpected(at, "a name", value);
                object.name = value.get_ref<const std::string&>();
                break;
            case EntryKey::Components:
                if (!ApplyComponents(object, value, at))
                    return false;
                break;
            case EntryKey::Children:
                if (!ApplyChildren(object, value, at))
                    return false;
                break;
            case EntryKey::Unknown:
                return Fail(at, "unknown key \"" + key + "\"");
            default:
                // The origin is replaced along with the value, so an overriding key is reported,
                // and its "./" paths start, where it was written and not in the template.
                object.keys.Set(key, {&value, at, nullptr, which});
                break;
        }
    }
    return true;
}

const ComponentTypeRecord* EntryComposer::FindType(std::string_view name) {
    // A level names a dozen types hundreds of times: each is looked up in the registry once.
    for (const auto& [known, record] : typesSeen_)
        if (known == name)
            return record;
    const ComponentTypeRecord* record = registry_.Find(name);
    // Keeps a view of the name, so the text in the document must outlive this list. A null answer
    // is remembered too.
    typesSeen_.emplace_back(name, record);
    return record;
}

bool EntryComposer::ApplyComponents(ComposedObject& object, const nlohmann::json& components,
                                    const Origin& origin) {
    if (!components.is_array())
        return FailExpected(origin, "a list of components", components);
    // Marks off what the template brought. With Mesh and Light there, two Mesh entries both merge
    // into that Mesh, while two Sound entries become two new components, as the search stops at
    // this count.
    const size_t before = object.components.size();
    object.components.reserve(before + components.size());
    for (size_t i = 0; i < components.size(); ++i) {
        const nlohmann::json& entry = components[i];
        Origin at = At(origin, i);
        auto type = entry.is_object() ? entry.find("type") : entry.end();
        if (!entry.is_object() || type == entry.end())
            return FailExpected(at, "{\"type\": name, fields...}", entry);
        if (!type->is_string())
            return FailExpected(At(at, "type"), "a component type name", *type);
        const ComponentTypeRecord* record = FindType(type->get_ref<const std::string&>());
        if (!record || !record->addTo)
            return Fail(At(at, "type"), "unknown component type " + DescribeJson(*type));
        auto first = object.components.begin();
        auto merged =
            std::find_if(first, first + static_cast<std::ptrdiff_t>(before),
                         [record](const ComposedComponent& c) { return c.record == record; });
        ComposedComponent& component =
            merged != first + static_cast<std::ptrdiff_t>(before)
                ? *merged
                : object.components.emplace_back(ComposedComponent{record, {}});
        const auto& members = entry.get_ref<const nlohmann::json::object_t&>();
        // One less for "type", which is known to be present. It is an upper bound, as fields that
        // replace a template's take no new place.
        component.fields.Reserve(component.fields.Items().size() + members.size() - 1);
        for (const auto& [key, value] : members) {
            if (key.size() == 4 && key == "type")
                continue;
            const FieldRecord* field = record->FindField(key);
            if (!field)
                return Fail(At(at, key), "unknown field \"" + key + "\" of " + record->name);
            // Only the fields named here change; the template's other fields keep their values and
            // their origins in the template's file.
            component.fields.Set(key, {&value, At(at, key), field});
        }
    }
    return true;
}

bool EntryComposer::ApplyChildren(ComposedObject& object, const nlohmann::json& children,
                                  const Origin& origin) {
    if (!children.is_array())
        return FailExpected(origin, "a list of objects", children);
    if (childDepth_ >= kMaxChildDepth)
        return Fail(origin, "children nested more than " + std::to_string(kMaxChildDepth) +
                                " generations deep, templates included");
    // Counts down on every way out, including the early returns below. It is declared after the
    // check, so a refused list is not counted.
    struct Generation {
        int& depth;
        explicit Generation(int& d) : depth(++d) {}
        ~Generation() { --depth; }
    } generation(childDepth_);
    const size_t before = object.children.size();
    object.children.reserve(before + children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        const nlohmann::json& entry = children[i];
        Origin at = At(origin, i);
        // An entry of the same name as a child the template brought lays its keys over it.
        ComposedObject* existing = nullptr;
        // An entry with its own "template" is always added, even under a name already there. One
        // that is not an object falls through to Compose, which reports it.
        if (before > 0 && entry.is_object() && !entry.contains("template")) {
            auto name = entry.find("name");
            if (name != entry.end() && name->is_string()) {
                // Searches only the children from before this list, so two entries of one name in
                // the same list do not merge with each other.
                for (size_t c = 0; c < before && !existing; ++c)
                    if (object.children[c]->name == name->get_ref<const std::string&>())
                        existing = object.children[c];
            }
        }
        if (existing) {
            if (!ApplyKeys(*existing, entry, at))
                return false;
            continue;
        }
        ComposedObject* child = Compose(entry, at, false);
        if (!child)
            return false;
        object.children.push_back(child);
    }
    return true;
}

bool EntryComposer::Fail(const Origin& origin, const std::string& message) {
    // File and position are set before each report, since the reader is shared by all the
    // documents being composed.
    reader_.SetFile(*origin.file);
    reader_.SetWhere(origin.where);
    reader_.Error(message);
    return false;
}

bool EntryComposer::FailExpected(const Origin& origin, const std::string& what,
                                 const nlohmann::json& got) {
    reader_.SetFile(*origin.file);
    reader_.SetWhere(origin.where);
    reader_.Expected(what, got);
    return false;
}

}  // namespace engine::assets_detail
