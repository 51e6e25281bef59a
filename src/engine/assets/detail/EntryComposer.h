#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/TemplateRef.h"
#include "engine/assets/detail/ComposedEntry.h"

namespace engine {

class AssetDatabase;
class ComponentRegistry;
class FieldReader;

namespace assets_detail {

// The first half of a load: turns object entries of a scene or template file into composed
// objects. A "template" entry composes the template first and then lays the entry's own keys
// over it (README "Writing scenes"): plain keys replace, a component merges into the template's
// first one of the same type, a child into the template's first child of the same name, and
// anything else is added. Checks the shape of every
// entry (known keys, component types and field names, templates that exist and do not contain
// themselves); field values are left for the build to read. The first error goes to `reader`
// with its file and JSON pointer, and composing stops. Owns what it composes; main thread only.
class EntryComposer {
public:
    // Generations of children below an entry, counted through the templates it instantiates:
    // the game's deepest object (a character model in a level) has 7. Deeper trees are refused,
    // so that nothing that walks the tree later (the build, transforms, destruction, state dumps)
    // walks one deep enough to exhaust the stack.
    static constexpr int kMaxChildDepth = 32;
    // Templates instantiated inside one another, the outermost counting as 1.
    static constexpr int kMaxTemplateDepth = 16;

    EntryComposer(const ComponentRegistry& registry, AssetDatabase& assets, FieldReader& reader);
    EntryComposer(const EntryComposer&) = delete;
    EntryComposer& operator=(const EntryComposer&) = delete;

    // The object entry written at `origin` (whose relative root is that of the file around it);
    // null after an error.
    ComposedObject* ComposeEntry(const nlohmann::json& entry, const Origin& origin);
    // An instance of `source` as a whole, its own "./" paths starting at its root.
    ComposedObject* ComposeTemplate(const TemplateRef& source);
    // An instance of the object entry at `part` inside `source`, its "./" paths starting at it;
    // the pointer's keys must outlive the composer.
    ComposedObject* ComposeTemplatePart(const TemplateRef& source,
                                        const nlohmann::json::json_pointer& part);

    // The origin of a document's root, or of one of its members or elements; the name of the
    // file is kept here for as long as the origins that point at it.
    Origin RootOf(std::string file);
    Origin Below(const Origin& origin, std::string_view key) { return At(origin, key); }
    Origin Below(const Origin& origin, size_t index) { return At(origin, index); }

private:
    // Lays the keys of `entry` over `object`. Components and children of the entry merge only
    // into those the object had before it (what a template brought), so a plain entry adds all.
    bool ApplyKeys(ComposedObject& object, const nlohmann::json& entry, const Origin& origin);
    bool ApplyComponents(ComposedObject& object, const nlohmann::json& components,
                         const Origin& origin);
    bool ApplyChildren(ComposedObject& object, const nlohmann::json& children,
                       const Origin& origin);
    // The object for `entry`: a template's instance, or a new one, with the entry's keys over
    // it; `ownRoot` makes the entry's "./" paths start at the object (a template's root entry).
    ComposedObject* Compose(const nlohmann::json& entry, Origin origin, bool ownRoot);
    // `entry`, the root of `source` or an entry inside it at `origin`, as an instance.
    ComposedObject* ComposeInstance(const TemplateRef& source, const nlohmann::json& entry,
                                    const Origin& origin);
    ComposedObject* InstanceOf(const nlohmann::json& path, const Origin& origin);
    // The registered type of that name, or null.
    const ComponentTypeRecord* FindType(std::string_view name);
    // The origin one member or element below `origin`; `key` lives as long as the document.
    Origin At(const Origin& origin, std::string_view key);
    Origin At(const Origin& origin, size_t index);
    bool Fail(const Origin& origin, const std::string& message);
    bool FailExpected(const Origin& origin, const std::string& what, const nlohmann::json& got);

    const ComponentRegistry& registry_;
    AssetDatabase& assets_;
    FieldReader& reader_;
    // A new step that stays where it is for as long as the composer lives.
    const JsonStep* NewStep(const JsonStep& step);

    std::deque<ComposedObject> objects_;
    // Every value of a level has a step: they come in blocks, a hundred and more to an
    // allocation, rather than a few to each.
    static constexpr size_t kStepsPerBlock = 128;
    std::vector<std::unique_ptr<JsonStep[]>> stepBlocks_;
    size_t stepsInLastBlock_ = kStepsPerBlock;
    std::deque<std::string> fileNames_;
    // Templates stay loaded while their JSON is referred to.
    std::vector<TemplateRef> templates_;
    // The templates being composed, outermost first, to refuse one that contains itself.
    std::vector<std::string> templateStack_;
    // Generations of children being composed now.
    int childDepth_ = 0;
    // The component types named so far (in the documents' own text), and what the registry
    // said of each.
    std::vector<std::pair<std::string_view, const ComponentTypeRecord*>> typesSeen_;
};

}  // namespace assets_detail
}  // namespace engine
