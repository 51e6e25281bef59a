/*
 * Builds live objects from JSON in phases: the composer turns entries into descriptions, Build
 * makes staged objects from them and reads their values, and ResolveReferences links objects by
 * path once all of them exist. Finish runs the last two phases and hands the roots over as
 * StagedObjects, which discards them on destruction unless Commit came first. One Context carries
 * the reader, the composer and the roots through a load. An error recorded in the reader is what
 * stops the phases, and the first one becomes the returned Status.
 */
#include "engine/assets/SceneLoader.h"

#include <algorithm>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/FieldReader.h"
#include "engine/assets/Project.h"
#include "engine/assets/Template.h"
#include "engine/assets/detail/EntryComposer.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/ObjectPath.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Empties a document from its innermost values out. The library's own teardown moves every
// value of a document onto a list of its own first, which for a level's scene costs as much
// as reading a tenth of it; emptied here, each list and object goes with nothing left in it.
// Recursive: documents read from files nest at most JsonFile::kMaxDepth deep.
void Dismantle(nlohmann::json& value) {
    if (value.is_array()) {
        // get_ref gives the stored container itself, not a copy, so clearing it empties the
        // document.
        auto& elements = value.get_ref<nlohmann::json::array_t&>();
        for (nlohmann::json& element : elements)
            if (element.is_structured())
                Dismantle(element);
        elements.clear();
    } else if (value.is_object()) {
        auto& members = value.get_ref<nlohmann::json::object_t&>();
        for (auto& member : members)
            if (member.second.is_structured())
                Dismantle(member.second);
        members.clear();
    }
}

}  // namespace

// Leaves one holder responsible for the staged roots: the source ends with no world and no roots,
// so its destructor discards nothing.
StagedObjects::StagedObjects(StagedObjects&& other) noexcept
    : world_(std::exchange(other.world_, nullptr)), roots_(std::move(other.roots_)) {
    other.roots_.clear();
}

StagedObjects& StagedObjects::operator=(StagedObjects&& other) noexcept {
    if (this != &other) {
        // The roots held so far are about to be overwritten, and this is the last chance to drop
        // them from the world. The self test above keeps an object assigned to itself from
        // discarding its own roots.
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

void StagedObjects::Commit() {
    if (world_ && !roots_.empty())
        world_->CommitStaged(roots_);
    // Forgetting the roots is what keeps the destructor from discarding objects that are now live;
    // it also makes a second Commit do nothing.
    roots_.clear();
}

// Does nothing after a Commit, a move away or an earlier Discard, since each of them leaves
// `roots_` empty.
void StagedObjects::Discard() {
    if (world_ && !roots_.empty())
        world_->DiscardStaged(roots_);
    roots_.clear();
}

struct SceneLoader::Context {
    // `assets` must not be null, because the composer is given a reference made from it.
    Context(std::string file, AssetDatabase* assets, const ComponentRegistry& registry)
        : reader(std::move(file), assets), composer(registry, *assets, reader) {}
    // Has to stay declared before the composer: members are constructed in this order, and the
    // composer is handed this reader.
    FieldReader reader;
    assets_detail::EntryComposer composer;
    std::vector<Object*> roots;
    // Instances made at run time may refer to live objects; scene files only to their own.
    bool searchLiveWorld = false;
    // The parent that the top-level objects of this load hang under (null for a scene).
    Transform* loadParent = nullptr;
    // The name of the file the reader was last moved to, as an origin holds it: the values of
    // one file come one after another, and the name need not be compared for each.
    const std::string* readerFile = nullptr;
};

SceneLoader::SceneLoader(World& world, const ComponentRegistry& registry, AssetDatabase& assets,
                         const Project& project)
    : world_(world), registry_(registry), assets_(assets), project_(project) {}

Status SceneLoader::StageFile(const std::string& file, StagedObjects& out) {
    nlohmann::json scene;
    std::string error;
    std::string shown = assets_.DisplayPath(file);
    // The path at the front of the message is replaced by the display path. The min() keeps substr
    // from throwing if the message is shorter than the path.
    if (!AssetDatabase::ReadJsonFile(file, scene, error)) {
        return Status::Error(shown + error.substr(std::min(error.size(), file.size())));
    }
    Status staged = Stage(scene, shown, out);
    // The Context of this load ended inside Stage, so nothing of it still points into the document
    // being emptied.
    Dismantle(scene);
    return staged;
}

Status SceneLoader::Stage(const nlohmann::json& scene, const std::string& file,
                          StagedObjects& out) {
    Context context(file, &assets_, registry_);
    FieldReader& reader = context.reader;
    if (!scene.is_object()) {
        reader.Expected("{\"objects\": [...]}", scene);
        return Status::Error(reader.Errors().front());
    }
    for (const auto& [key, value] : scene.items()) {
        if (key != "objects") {
            // The scope puts the key into the reader's position while the error is recorded, so
            // the message points at the key and not at the root.
            FieldReader::Scope scope(reader, key);
            reader.Error("unknown key \"" + key + "\" (a scene holds \"objects\")");
            return Status::Error(reader.Errors().front());
        }
    }
    // A missing key and one of the wrong type share this branch; for a missing one, value()
    // supplies a JSON null to describe.
    if (!scene.contains("objects") || !scene["objects"].is_array()) {
        FieldReader::Scope scope(reader, std::string("objects"));
        reader.Expected("a list of objects", scene.value("objects", nlohmann::json()));
        return Status::Error(reader.Errors().front());
    }
    const nlohmann::json& objects = scene["objects"];
    assets_detail::EntryComposer& composer = context.composer;
    assets_detail::Origin top = composer.Below(composer.RootOf(file), "objects");
    std::vector<assets_detail::ComposedObject*> composed;
    // Stops at the first entry that fails, so the list may be short and its last element unusable.
    // Finish asks the reader before it touches any of them.
    for (size_t i = 0; i < objects.size() && !reader.Failed(); ++i)
        composed.push_back(composer.ComposeEntry(objects[i], composer.Below(top, i)));
    return Finish(context, composed, out);
}

Status SceneLoader::StageEntry(const nlohmann::json& entry, const std::string& file,
                               Transform* parent, StagedObjects& out) {
    Context context(file, &assets_, registry_);
    context.searchLiveWorld = true;
    context.loadParent = parent;
    assets_detail::Origin origin = context.composer.RootOf(file);
    return Finish(context, {context.composer.ComposeEntry(entry, origin)}, out);
}

Object* SceneLoader::Instantiate(const Template& source, Transform* parent) {
    return InstantiateAt(source, nullptr, parent, nullptr, nullptr);
}

Object* SceneLoader::Instantiate(const Template& source, const glm::vec3& position,
                                 const glm::quat& rotation, Transform* parent) {
    return InstantiateAt(source, nullptr, parent, &position, &rotation);
}

Object* SceneLoader::Instantiate(const Template& source, const nlohmann::json::json_pointer& part,
                                 Transform* parent) {
    return InstantiateAt(source, &part, parent, nullptr, nullptr);
}

Object* SceneLoader::InstantiateAt(const Template& source, const nlohmann::json::json_pointer* part,
                                   Transform* parent, const glm::vec3* position,
                                   const glm::quat* rotation) {
    // Straight from the loaded template, not through its file again.
    Context context(source.file, &assets_, registry_);
    context.searchLiveWorld = true;
    context.loadParent = parent;
    // The composer keeps templates it composes alive; this one belongs to the caller.
    TemplateRef borrowed(std::shared_ptr<const Template>(), &source);
    // `borrowed` is an aliasing pointer with no owner behind it: it neither counts nor deletes, so
    // `source` has to stay alive until the load is finished. With `part` given, the entry at that
    // pointer is composed in place of the root.
    assets_detail::ComposedObject* composed =
        part ? context.composer.ComposeTemplatePart(borrowed, *part)
             : context.composer.ComposeTemplate(borrowed);
    StagedObjects result;
    if (Status status = Finish(context, {composed}, result); !status) {
        Log::Error(status.Message());
        return nullptr;
    }
    // One composed entry gives exactly one root, since the objects below it hang under objects
    // made here. The pointer is taken now because Commit empties the list.
    Object* root = result.Roots().front();
    // Done after the authored keys were read, so these world values replace the authored ones,
    // while the authored scale stays. Doing it before Commit means the object is already in place
    // when it goes live.
    if (position)
        root->GetTransform().SetPosition(*position);
    if (rotation)
        root->GetTransform().SetRotation(*rotation);
    result.Commit();
    return root;
}

Status SceneLoader::Finish(Context& context,
                           const std::vector<assets_detail::ComposedObject*>& composed,
                           StagedObjects& out) {
    FieldReader& reader = context.reader;
    // Build's result is not looked at; the reader tells whether to go on. The test before each
    // entry also covers a composition that failed before Finish was called.
    for (size_t i = 0; i < composed.size() && !reader.Failed(); ++i)
        Build(context, *composed[i], context.loadParent);
    // Waits until everything is built, because a reference may name an object that comes later in
    // the file than the one holding it.
    if (!reader.Failed())
        ResolveReferences(context);
    // Whatever was built of a failed load goes with `staged`.
    StagedObjects staged(world_, context.roots);
    // Returning here destroys `staged`, whose destructor discards the partly built objects; `out`
    // keeps what it held.
    if (reader.Failed())
        return Status::Error(reader.Errors().front());
    out = std::move(staged);
    return {};
}

// Moves the reader to the place where a value was written before `read` runs, so that errors name
// that place. This is done for each value because the fields of one object can come from different
// files.
template <class Read>
bool SceneLoader::ReadValue(Context& context, const assets_detail::SourcedValue& sourced,
                            Read&& read) {
    FieldReader& reader = context.reader;
    const assets_detail::Origin& origin = sourced.origin;
    // Equal pointers skip the string comparison. Different pointers may still hold the same name,
    // so SetFile is called just when the text differs.
    if (context.readerFile != origin.file) {
        if (reader.File() != *origin.file)
            reader.SetFile(*origin.file);
        context.readerFile = origin.file;
    }
    reader.SetWhere(origin.where);
    // Build sets `built` before it reads an object's own values or goes on to its children, so an
    // instance's root is already known to the values in and below it.
    reader.SetRelativeRoot(origin.relativeRoot ? origin.relativeRoot->built : nullptr);
    return read(*sourced.value, reader);
}

// Works in the order keys, children, components, so the whole subtree exists by the time this
// object's component fields are read. A null return unwinds the recursion, and whatever caused it
// has to have left an error in the reader, because that is what Finish checks.
Object* SceneLoader::Build(Context& context, assets_detail::ComposedObject& composed,
                           Transform* parent) {
    // The description is read once: its name goes to the object.
    Object& object = world_.CreateStagedObject(std::move(composed.name), parent);
    composed.built = &object;
    // A child's parent is an object made in this load, so this holds for the top objects alone.
    // They are noted before any value is read, so that a failure further down still gets them
    // discarded.
    if (parent == context.loadParent)
        context.roots.push_back(&object);
    for (const auto& [key, value] : composed.keys.Items()) {
        // `&key = key`: clang 14 (the browser build's) cannot capture a structured binding.
        auto readKey = [&, &value = value](const nlohmann::json& json, FieldReader& reader) {
            return ReadObjectKey(object, value.key, json, reader);
        };
        bool read = ReadValue(context, value, readKey);
        if (!read)
            return nullptr;
    }
    for (assets_detail::ComposedObject* child : composed.children)
        if (!Build(context, *child, &object.GetTransform()))
            return nullptr;
    for (const assets_detail::ComposedComponent& component : composed.components) {
        // The component is added first because the field readers write straight into it. A failed
        // field leaves it half filled, and it goes when the roots are discarded.
        Component& added = component.record->addTo(object);
        for (const auto& [name, value] : component.fields.Items()) {
            const FieldRecord* field = value.field;
            bool read =
                ReadValue(context, value, [&](const nlohmann::json& json, FieldReader& reader) {
                    return field->read(&added, json, reader);
                });
            if (!read)
                return nullptr;
        }
    }
    return &object;
}

bool SceneLoader::ReadObjectKey(Object& object, assets_detail::EntryKey key,
                                const nlohmann::json& value, FieldReader& reader) {
    using assets_detail::EntryKey;
    if (key == EntryKey::Tag) {
        if (!value.is_string()) {
            reader.Expected("a tag", value);
            return false;
        }
        object.SetTag(value.get<std::string>());
    } else if (key == EntryKey::Layer) {
        // A string is looked up among the project's layer names; a number is taken as it is, even
        // when that layer has no name.
        if (value.is_string()) {
            auto layer = project_.LayerIndex(value.get<std::string>());
            if (!layer) {
                reader.Error("unknown layer " + DescribeJson(value));
                return false;
            }
            object.layer_ = *layer;
        } else if (value.is_number_integer() && value.get<int64_t>() >= 0 &&
                   value.get<int64_t>() <= 31) {
            // Read whole: 4294967304 must not wrap around to layer 8.
            object.layer_ = static_cast<int>(value.get<int64_t>());
        } else {
            reader.Expected("a layer name or 0..31", value);
            return false;
        }
    } else if (key == EntryKey::Active) {
        if (!value.is_boolean()) {
            reader.Expected("true or false", value);
            return false;
        }
        object.activeSelf_ = value.get<bool>();
    } else if (key == EntryKey::Position || key == EntryKey::Scale) {
        glm::vec3 vector;
        if (!FieldCodec<glm::vec3>::Read(value, vector, reader))
            return false;
        if (key == EntryKey::Position) {
            object.GetTransform().SetLocalPosition(vector);
        } else {
            object.GetTransform().SetLocalScale(vector);
        }
    } else if (key == EntryKey::Rotation) {
        glm::quat rotation;
        if (!FieldCodec<glm::quat>::Read(value, rotation, reader))
            return false;
        object.GetTransform().SetLocalRotation(rotation);
    }
    // A key of none of the kinds above also ends here and changes nothing.
    return true;
}

bool SceneLoader::ResolveReferences(Context& context) {
    FieldReader& reader = context.reader;
    // The loop below moves the reader to other files itself, so the remembered name would no
    // longer match; null makes a later ReadValue compare again.
    context.readerFile = nullptr;
    std::vector<Transform*> tops;
    // Just the roots at the top level can start a path. An instance made under a parent leaves
    // this list empty, and its ordinary paths are then found through the live world.
    for (Object* root : context.roots)
        if (!root->GetTransform().Parent())
            tops.push_back(&root->GetTransform());
    for (PendingReference& reference : reader.References()) {
        Object* found = nullptr;
        std::string_view path = reference.path;
        // Dropping the dot turns "./Arm" into "/Arm" and "." into an empty path. Without a
        // relative root nothing is searched, and the reference fails below like any path that is
        // not found.
        if (path == "." || path.starts_with("./")) {
            // Relative to the template instance it was written in.
            if (reference.relativeRoot)
                found = ObjectPath::FindBelow(*reference.relativeRoot, path.substr(1));
        } else {
            // The objects of this load first, then (for run-time instances) the live scene.
            found = ObjectPath::Find(tops, path);
            if (!found && context.searchLiveWorld)
                found = world_.FindPath(path);
        }
        // The reader still stands where the last value was read, so it is moved back to where this
        // reference was written before either error below can be reported.
        reader.SetFile(reference.file);
        reader.SetWhere(reference.whereBase, reference.where);
        if (!found) {
            reader.Error("no object \"" + reference.path + "\" in the scene");
            return false;
        }
        // An object was found, but the field may still refuse it; a text returned here is the
        // reason, and it fails the whole load.
        std::string error = reference.assign(*found);
        if (!error.empty()) {
            reader.Error(error);
            return false;
        }
    }
    return true;
}

}  // namespace engine
