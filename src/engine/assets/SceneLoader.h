#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/TemplateRef.h"
#include "engine/core/Status.h"

namespace engine {

class AssetDatabase;
class ComponentRegistry;
class FieldReader;
class Object;
class Project;
class Transform;
class World;

namespace assets_detail {
enum class EntryKey;
struct ComposedObject;
struct SourcedValue;
}  // namespace assets_detail

// Objects built from a file but not yet live: no hook has run. Commit makes them live (Awake and
// OnEnable in scene order); otherwise they vanish without a trace when this is dropped.
class StagedObjects {
public:
    StagedObjects() = default;
    StagedObjects(World& world, std::vector<Object*> roots)
        : world_(&world), roots_(std::move(roots)) {}
    StagedObjects(StagedObjects&& other) noexcept;
    StagedObjects& operator=(StagedObjects&& other) noexcept;
    ~StagedObjects();

    const std::vector<Object*>& Roots() const { return roots_; }
    void Commit();
    void Discard();

private:
    World* world_ = nullptr;
    std::vector<Object*> roots_;
};

// Builds objects from scene and template files (DESIGN.md section 7) in three passes: compose
// each entry with the templates under it (assets/detail/EntryComposer.h), build every object and
// read each value once through the registry's field tables, then resolve the references once all
// objects exist. Any error fails the whole load with one message "FILE /json/pointer: message"
// naming where the value was written; nothing of a failed load remains.
class SceneLoader {
public:
    SceneLoader(World& world, const ComponentRegistry& registry, AssetDatabase& assets,
                const Project& project);

    // Stages every object of a scene document {"objects": [...]} that came from `file`.
    [[nodiscard]] Status Stage(const nlohmann::json& scene, const std::string& file,
                               StagedObjects& out);
    [[nodiscard]] Status StageFile(const std::string& file, StagedObjects& out);

    // Instantiates a template now, live, under `parent` (null: the top level) at its authored
    // local placement. Returns null and logs the error on failure.
    Object* Instantiate(const Template& source, Transform* parent = nullptr);
    // The same, placed at a world position and rotation.
    Object* Instantiate(const Template& source, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent = nullptr);
    // The object entry at `part` inside the template, alone, its "./" paths starting at it; read
    // where it stands in the template's document (no copy), and messages name that place.
    Object* Instantiate(const Template& source, const nlohmann::json::json_pointer& part,
                        Transform* parent = nullptr);
    // Stages one object entry (as a template instance would be) and reports errors.
    [[nodiscard]] Status StageEntry(const nlohmann::json& entry, const std::string& file,
                                    Transform* parent, StagedObjects& out);

private:
    struct Context;
    Status Finish(Context& context, const std::vector<assets_detail::ComposedObject*>& composed,
                  StagedObjects& out);
    Object* InstantiateAt(const Template& source, const nlohmann::json::json_pointer* part,
                          Transform* parent, const glm::vec3* position, const glm::quat* rotation);
    Object* Build(Context& context, assets_detail::ComposedObject& composed, Transform* parent);
    // Every value of a file is read here, once, with the reader at the value's origin.
    template <class Read>
    bool ReadValue(Context& context, const assets_detail::SourcedValue& sourced, Read&& read);
    bool ReadObjectKey(Object& object, assets_detail::EntryKey key, const nlohmann::json& value,
                       FieldReader& reader);
    bool ResolveReferences(Context& context);

    World& world_;
    const ComponentRegistry& registry_;
    AssetDatabase& assets_;
    const Project& project_;
};

}  // namespace engine
