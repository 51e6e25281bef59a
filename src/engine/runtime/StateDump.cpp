/*
 * Walks the world's objects and their components into one JSON tree, then prints it with a line
 * for each object. DumpState fills in the frame, time and scene, then the objects, and last hands
 * the same tree to the subsystems to add to. DumpStateText takes the object list back out of that
 * tree so that it can lay it out separately.
 */
#include "engine/runtime/StateDump.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

nlohmann::json Vector(const glm::vec3& v) {
    return nlohmann::json::array({v.x, v.y, v.z});
}

nlohmann::json DumpComponent(const Component& component) {
    nlohmann::json entry = nlohmann::json::object();
    entry["type"] = component.TypeName().empty() ? "(unregistered)" : component.TypeName();
    entry["enabled"] = component.Enabled();
    // typeid on a polymorphic reference gives the run-time type, so a derived component finds its
    // own record. Without a record the field loop is skipped, but the component's own DumpState
    // below still runs.
    if (const ComponentTypeRecord* record = Engine::Get().Registry().Find(typeid(component))) {
        for (const FieldRecord& field : record->fields)
            entry[field.name] = field.write(static_cast<const Component*>(&component));
    }
    component.DumpState(entry);
    return entry;
}

}  // namespace

nlohmann::json DumpState(Engine& engine) {
    nlohmann::json state;
    state["frame"] = engine.TimeState().frameCount;
    state["time"] = engine.TimeState().now;
    state["scene"] = engine.Scenes().ActiveSceneName();
    nlohmann::json objects = nlohmann::json::array();
    for (Object* object : engine.GetWorld().AllObjects()) {
        nlohmann::json entry;
        entry["path"] = object->Path();
        entry["active"] = object->ActiveInHierarchy();
        entry["position"] = Vector(object->GetTransform().Position());
        entry["rotation"] = Vector(object->GetTransform().EulerAngles());
        const Transform* parent = object->GetTransform().Parent();
        // A top-level object gets JSON null; wrapping both branches gives the conditional one
        // type.
        entry["parent"] = parent ? nlohmann::json(parent->GetObject().Path()) : nlohmann::json();
        nlohmann::json components = nlohmann::json::array();
        for (const auto& component : object->Components())
            components.push_back(DumpComponent(*component));
        entry["components"] = std::move(components);
        objects.push_back(std::move(entry));
    }
    state["objects"] = std::move(objects);
    for (const auto& subsystem : engine.Subsystems())
        subsystem->DumpState(state);
    return state;
}

std::string DumpStateText(Engine& engine) {
    // One object per line keeps dumps short and their differences readable.
    nlohmann::json state = DumpState(engine);
    nlohmann::json objects = std::move(state["objects"]);
    // The move leaves the key behind, so without this the loop below would print "objects" a
    // second time.
    state.erase("objects");
    // Names come from files and command lines; a byte that is not UTF-8 is shown, not thrown.
    auto dump = [](const nlohmann::json& value) {
        return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    std::string text = "{\n";
    // The comma after the last pair is valid because "objects" follows it.
    for (const auto& [key, value] : state.items())
        text += "  " + dump(nlohmann::json(key)) + ": " + dump(value) + ",\n";
    text += "  \"objects\": [";
    for (size_t i = 0; i < objects.size(); ++i)
        text += (i == 0 ? "\n    " : ",\n    ") + dump(objects[i]);
    // With no objects the list prints as [] on one line; otherwise its bracket closes on a line of
    // its own.
    text += objects.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return text;
}

}  // namespace engine
