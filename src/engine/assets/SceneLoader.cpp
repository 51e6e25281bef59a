/*
 * Turns scene and template JSON into objects of a World in two phases. BuildEntry creates staged
 * objects, expanding templates by recursion, and ApplyEntry fills them in, while object references
 * are queued in the load's FieldReader. ResolveReferences runs after that, when every object of
 * the load exists. The top-level objects go into a StagedObjects, which discards them unless
 * Commit is called: Stage and StageEntry hand it to the caller, while InstantiateAt commits it
 * itself. The first error recorded in the reader ends the load and is the one reported.
 */
#include "engine/assets/SceneLoader.h"

#include <algorithm>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldReader.h"
#include "engine/assets/Project.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

// Leaves other without a world or roots, so its destructor has nothing to discard and the objects
// have a single owner.
StagedObjects::StagedObjects(StagedObjects&& other) noexcept
    : world_(std::exchange(other.world_, nullptr)), roots_(std::move(other.roots_)) {
    other.roots_.clear();
}

StagedObjects& StagedObjects::operator=(StagedObjects&& other) noexcept {
    // Objects still held here are discarded before the new ones are taken over; without the self
    // check, a move onto itself would discard its own objects.
    if (this != &other) {
        Discard();
        world_ = std::exchange(other.world_, nullptr);
        roots_ = std::move(other.roots_);
        other.roots_.clear();
    }
    return *this;
}

StagedObjects::~StagedObjects() {
    Discard();
}

// Clearing the roots gives up ownership, so the destructor does not discard objects that have gone
// live, and a second call does nothing.
void StagedObjects::Commit() {
    if (world_ && !roots_.empty())
        world_->CommitStaged(roots_);
    roots_.clear();
}

void StagedObjects::Discard() {
    if (world_ && !roots_.empty())
        world_->DiscardStaged(roots_);
    roots_.clear();
}

// State shared by all recursive calls of one load. roots lists the top-level objects to commit or
// discard, and templateStack the asset paths of the templates being expanded, outermost first.
struct SceneLoader::Context {
    Context(std::string file, AssetDatabase* assets) : reader(std::move(file), assets) {}
    FieldReader reader;
    std::vector<Object*> roots;
    std::vector<std::string> templateStack;
    // Instances made at run time may refer to live objects; scene files only to their own.
    bool searchLiveWorld = false;
    // The parent that the top-level objects of this load hang under (null for a scene).
    Transform* loadParent = nullptr;
};

SceneLoader::SceneLoader(World& world, const ComponentRegistry& registry, AssetDatabase& assets,
                         const Project& project)
    : world_(world), registry_(registry), assets_(assets), project_(project) {}

Status SceneLoader::StageFile(const std::string& file, StagedObjects& out) {
    nlohmann::json scene;
    std::string error;
    std::string shown = assets_.DisplayPath(file);
    if (!AssetDatabase::ReadJsonFile(file, scene, error)) {
        // Swaps the leading file path of the message for the display path by cutting off as many
        // characters as file has, which counts on the message starting with that path. The min
        // keeps substr from throwing when the message is shorter.
        return Status::Error(shown + error.substr(std::min(error.size(), file.size())));
    }
    return Stage(scene, shown, out);
}

Status SceneLoader::Stage(const nlohmann::json& scene, const std::string& file,
                          StagedObjects& out) {
    Context context(file, &assets_);
    FieldReader& reader = context.reader;
    if (!scene.is_object()) {
        reader.Expected("{\"objects\": [...]}", scene);
        return Status::Error(reader.Errors().front());
    }
    for (const auto& [key, value] : scene.items()) {
        if (key != "objects") {
            FieldReader::Scope scope(reader, key);
            reader.Error("unknown key \"" + key + "\" (a scene holds \"objects\")");
            return Status::Error(reader.Errors().front());
        }
    }
    if (!scene.contains("objects") || !scene["objects"].is_array()) {
        FieldReader::Scope scope(reader, std::string("objects"));
        // A missing "objects" key is shown as null in the message.
        reader.Expected("a list of objects", scene.value("objects", nlohmann::json()));
        return Status::Error(reader.Errors().front());
    }
    const nlohmann::json& objects = scene["objects"];
    {
        // These scopes must close before ResolveReferences, which replaces the reader's place; a
        // scope closing later would remove a key from the wrong pointer.
        FieldReader::Scope objectsScope(reader, std::string("objects"));
        for (size_t i = 0; i < objects.size() && !reader.Failed(); ++i) {
            FieldReader::Scope scope(reader, i);
            BuildEntry(context, objects[i], nullptr, nullptr);
        }
    }
    if (!reader.Failed())
        ResolveReferences(context);
    // Takes the roots before the error check, so on failure its destructor discards whatever was
    // built, half-filled objects included. out is changed only on success.
    StagedObjects staged(world_, context.roots);
    if (reader.Failed())
        return Status::Error(reader.Errors().front());
    out = std::move(staged);
    return {};
}

Status SceneLoader::StageEntry(const nlohmann::json& entry, const std::string& file,
                               Transform* parent, StagedObjects& out) {
    Context context(file, &assets_);
    // Unlike a scene, this entry joins a world in use, so references it cannot satisfy itself may
    // lead to live objects.
    context.searchLiveWorld = true;
    context.loadParent = parent;
    Object* root = BuildEntry(context, entry, parent, nullptr);
    if (root && !context.reader.Failed())
        ResolveReferences(context);
    StagedObjects staged(world_, context.roots);
    if (context.reader.Failed())
        return Status::Error(context.reader.Errors().front());
    out = std::move(staged);
    return {};
}

Object* SceneLoader::Instantiate(const Template& source, Transform* parent) {
    return InstantiateAt(source, parent, nullptr, nullptr);
}

Object* SceneLoader::Instantiate(const Template& source, const glm::vec3& position,
                                 const glm::quat& rotation, Transform* parent) {
    return InstantiateAt(source, parent, &position, &rotation);
}

Object* SceneLoader::InstantiateAt(const Template& source, Transform* parent,
                                   const glm::vec3* position, const glm::quat* rotation) {
    // Straight from the loaded template, not through its file again.
    Context context(source.file, &assets_);
    context.searchLiveWorld = true;
    context.loadParent = parent;
    // The template counts as open from the start, so an entry inside it that names it again is
    // refused.
    context.templateStack.push_back(source.assetPath);
    Object* root = BuildEntry(context, source.root, parent, nullptr, true);
    if (root && !context.reader.Failed())
        ResolveReferences(context);
    StagedObjects result(world_, context.roots);
    if (context.reader.Failed()) {
        Log::Error(context.reader.Errors().front());
        return nullptr;
    }
    // root is not null here, because BuildEntry returns null only after recording an error. The
    // world placement is set once the object hangs under its parent and before Commit, so whatever
    // Commit starts already sees the final place.
    if (position)
        root->GetTransform().SetPosition(*position);
    if (rotation)
        root->GetTransform().SetRotation(*rotation);
    result.Commit();
    return root;
}

// Returns null only after recording an error, which callers rely on. An entry with "template"
// first builds the template's root and then applies its own keys over it as overrides.
// relativeRoot is where "./" paths written in this entry start.
Object* SceneLoader::BuildEntry(Context& context, const nlohmann::json& entry, Transform* parent,
                                Object* relativeRoot, bool templateRoot) {
    FieldReader& reader = context.reader;
    if (!entry.is_object()) {
        reader.Expected("an object entry", entry);
        return nullptr;
    }
    if (entry.contains("template")) {
        const nlohmann::json& name = entry["template"];
        TemplateRef source;
        {
            FieldReader::Scope scope(reader, std::string("template"));
            if (!name.is_string()) {
                reader.Expected("a template path", name);
                return nullptr;
            }
            std::string path = name.get<std::string>();
            // Only templates being expanded are on the stack. If A holds B and B holds A, the
            // stack is [A, B] when A turns up again, and the load fails. Two uses of A side by
            // side pass, because each is popped when finished.
            if (std::find(context.templateStack.begin(), context.templateStack.end(), path) !=
                context.templateStack.end()) {
                reader.Error("template \"" + path + "\" contains itself");
                return nullptr;
            }
            std::string error;
            source = assets_.LoadTemplate(path, &error);
            if (!source) {
                reader.Error(error);
                return nullptr;
            }
        }
        // The template's own values are reported against the template's file.
        std::string file = reader.File();
        nlohmann::json::json_pointer where = reader.Where();
        reader.SetFile(source->file);
        reader.SetWhere(nlohmann::json::json_pointer());
        context.templateStack.push_back(source->assetPath);
        Object* instance = BuildEntry(context, source->root, parent, nullptr, true);
        context.templateStack.pop_back();
        // Put back even when the build failed: enclosing scopes remove their own keys from this
        // pointer as they close, and the overrides applied next belong to the outer file.
        reader.SetFile(file);
        reader.SetWhere(where);
        if (!instance)
            return nullptr;
        if (!ApplyEntry(context, *instance, entry, relativeRoot, true))
            return nullptr;
        return instance;
    }
    std::string name = "Object";
    if (entry.contains("name")) {
        if (!entry["name"].is_string()) {
            FieldReader::Scope scope(reader, std::string("name"));
            reader.Expected("a name", entry["name"]);
            return nullptr;
        }
        name = entry["name"].get<std::string>();
    }
    Object& object = world_.CreateStagedObject(name, parent);
    // Only objects directly under the load's own parent are roots; deeper ones hang under a new
    // object and go with it. The root is listed before its keys are applied, so it is discarded if
    // one of them fails.
    if (parent == context.loadParent)
        context.roots.push_back(&object);
    // A template's root is what its "./" paths are relative to.
    Object* ownRoot = templateRoot ? &object : relativeRoot;
    if (!ApplyEntry(context, object, entry, ownRoot, false))
        return nullptr;
    return &object;
}

// Applies the entry's keys to an existing object; keys left out keep their default or, in an
// override, the template's value. nlohmann::json keeps object keys sorted, so they are visited
// alphabetically and not as written: "children" comes before "components".
bool SceneLoader::ApplyEntry(Context& context, Object& object, const nlohmann::json& entry,
                             Object* relativeRoot, bool isOverride) {
    FieldReader& reader = context.reader;
    for (const auto& [key, value] : entry.items()) {
        FieldReader::Scope scope(reader, key);
        if (key == "template") {
            continue;
        } else if (key == "name") {
            if (!value.is_string()) {
                reader.Expected("a name", value);
                return false;
            }
            object.SetName(value.get<std::string>());
        } else if (key == "tag") {
            if (!value.is_string()) {
                reader.Expected("a tag", value);
                return false;
            }
            object.SetTag(value.get<std::string>());
        } else if (key == "layer") {
            if (value.is_string()) {
                auto layer = project_.LayerIndex(value.get<std::string>());
                if (!layer) {
                    reader.Error("unknown layer " + DescribeJson(value));
                    return false;
                }
                object.layer_ = *layer;
            } else if (value.is_number_integer() && value.get<int>() >= 0 &&
                       value.get<int>() <= 31) {
                object.layer_ = value.get<int>();
            } else {
                reader.Expected("a layer name or 0..31", value);
                return false;
            }
        } else if (key == "active") {
            if (!value.is_boolean()) {
                reader.Expected("true or false", value);
                return false;
            }
            object.activeSelf_ = value.get<bool>();
        } else if (key == "position" || key == "scale") {
            glm::vec3 vector;
            if (!FieldCodec<glm::vec3>::Read(value, vector, reader))
                return false;
            if (key == "position") {
                object.GetTransform().SetLocalPosition(vector);
            } else {
                object.GetTransform().SetLocalScale(vector);
            }
        } else if (key == "rotation") {
            glm::quat rotation;
            if (!FieldCodec<glm::quat>::Read(value, rotation, reader))
                return false;
            object.GetTransform().SetLocalRotation(rotation);
        } else if (key == "components") {
            // Set right before use, since the children were built first and may have left another
            // template's root in the reader. Each queued reference copies this root.
            reader.SetRelativeRoot(relativeRoot);
            if (!ApplyComponents(context, object, value, isOverride))
                return false;
        } else if (key == "children") {
            if (!ApplyChildren(context, object, value, relativeRoot, isOverride))
                return false;
        } else {
            reader.Error("unknown key \"" + key + "\"");
            return false;
        }
    }
    return true;
}

bool SceneLoader::ApplyComponents(Context& context, Object& object,
                                  const nlohmann::json& components, bool isOverride) {
    FieldReader& reader = context.reader;
    if (!components.is_array()) {
        reader.Expected("a list of components", components);
        return false;
    }
    for (size_t i = 0; i < components.size(); ++i) {
        FieldReader::Scope scope(reader, i);
        const nlohmann::json& entry = components[i];
        if (!entry.is_object() || !entry.contains("type")) {
            reader.Expected("{\"type\": name, fields...}", entry);
            return false;
        }
        const ComponentTypeRecord* record = nullptr;
        {
            FieldReader::Scope typeScope(reader, std::string("type"));
            if (!entry["type"].is_string()) {
                reader.Expected("a component type name", entry["type"]);
                return false;
            }
            record = registry_.Find(entry["type"].get<std::string>());
            // A registered type that has no addTo cannot be created from a file and is reported
            // like an unknown one.
            if (!record || !record->addTo) {
                reader.Error("unknown component type " + DescribeJson(entry["type"]));
                return false;
            }
        }
        Component* component = nullptr;
        // An override changes the first component of the same type and adds one only if there is
        // none. Outside an override every entry adds a component, so two entries of one type make
        // two.
        if (isOverride) {
            for (const auto& existing : object.Components())
                if (existing->TypeName() == record->name) {
                    component = existing.get();
                    break;
                }
        }
        if (!component)
            component = &record->addTo(object);
        for (const auto& [key, value] : entry.items()) {
            if (key == "type")
                continue;
            FieldReader::Scope fieldScope(reader, key);
            const FieldRecord* field = record->FindField(key);
            if (!field) {
                reader.Error("unknown field \"" + key + "\" of " + record->name);
                return false;
            }
            // Writes straight into the component, so fields the entry does not mention keep the
            // value they have.
            if (!field->read(component, value, reader))
                return false;
        }
    }
    return true;
}

bool SceneLoader::ApplyChildren(Context& context, Object& object, const nlohmann::json& children,
                                Object* relativeRoot, bool isOverride) {
    FieldReader& reader = context.reader;
    if (!children.is_array()) {
        reader.Expected("a list of objects", children);
        return false;
    }
    for (size_t i = 0; i < children.size(); ++i) {
        FieldReader::Scope scope(reader, i);
        const nlohmann::json& entry = children[i];
        // In an override, a named entry without "template" changes the child of that name:
        // {"name": "Lid", "active": false} switches off the template's Lid. If there is no such
        // child, or the entry has no name or brings its own template, a new child is built.
        if (isOverride && entry.is_object() && !entry.contains("template") &&
            entry.contains("name") && entry["name"].is_string()) {
            if (Transform* existing =
                    object.GetTransform().FindChild(entry["name"].get<std::string>())) {
                // Still an override, so matching by name goes on at the levels below.
                if (!ApplyEntry(context, existing->GetObject(), entry, relativeRoot, true))
                    return false;
                continue;
            }
        }
        if (!BuildEntry(context, entry, &object.GetTransform(), relativeRoot))
            return false;
    }
    return true;
}

// Call it only after everything was built without error, as references may point to objects that
// appear later in the file. Stops at the first one that fails.
bool SceneLoader::ResolveReferences(Context& context) {
    FieldReader& reader = context.reader;
    for (PendingReference& reference : reader.References()) {
        Object* found = nullptr;
        std::string_view path = reference.path;
        // "." and "./" mean the relative root itself, and "./A/B" steps to its child A and then to
        // B. Entries written directly in a scene file have no relative root, so such a path is
        // reported as not found.
        if (path == "." || path.starts_with("./")) {
            found = reference.relativeRoot;
            if (found && path.size() > 2) {
                std::string_view rest = path.substr(2);
                while (found && !rest.empty()) {
                    size_t slash = rest.find('/');
                    std::string_view part = rest.substr(0, slash);
                    Transform* child = found->GetTransform().FindChild(part);
                    found = child ? &child->GetObject() : nullptr;
                    rest = slash == std::string_view::npos ? std::string_view()
                                                           : rest.substr(slash + 1);
                }
            }
        } else {
            // The objects of this load first, by their path from the top.
            size_t slash = path.find('/');
            std::string_view first = path.substr(0, slash);
            // Roots under a parent are skipped, since their path from the top does not start with
            // their own name. A root with the right name but without the rest of the path does not
            // end the search: with two roots A, "A/B" finds the one that has a B.
            for (Object* root : context.roots) {
                if (root->GetTransform().Parent() || root->Name() != first)
                    continue;
                found = root;
                std::string_view rest =
                    slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
                while (found && !rest.empty()) {
                    size_t next = rest.find('/');
                    Transform* child = found->GetTransform().FindChild(rest.substr(0, next));
                    found = child ? &child->GetObject() : nullptr;
                    rest =
                        next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
                }
                if (found)
                    break;
            }
            // Tried last, so an object of this load wins over a live one with the same path.
            if (!found && context.searchLiveWorld)
                found = world_.FindPath(path);
        }
        // Moves the reader back to where the reference was written, so that a missing object or an
        // error from assign is reported there.
        reader.SetFile(reference.file);
        reader.SetWhere(reference.where);
        if (!found) {
            reader.Error("no object \"" + reference.path + "\" in the scene");
            return false;
        }
        std::string error = reference.assign(*found);
        if (!error.empty()) {
            reader.Error(error);
            return false;
        }
    }
    return true;
}

}  // namespace engine
