#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/ComponentType.h"
#include "engine/scene/ComponentTypeLookup.h"
#include "engine/scene/Object.h"

namespace engine {

class Component;
class DataAsset;
class FieldReader;

// One field of a registered type: how to read it from a file and write it to a dump. The
// instance pointer is the registered base (Component or DataAsset) of the object.
struct FieldRecord {
    std::string name;
    std::function<bool(void* instance, const nlohmann::json& value, FieldReader& reader)> read;
    std::function<nlohmann::json(const void* instance)> write;
};

// A registered component or data asset type: its file name and execution order (the part the
// scene sees), its fields and the operations that scene files may bind to (screen buttons'
// onClick).
struct ComponentTypeRecord : ComponentType {
    std::type_index type = typeid(void);
    std::vector<FieldRecord> fields;
    // Component types: adds one to an object. Data assets: creates one.
    std::function<Component&(Object&)> addTo;
    std::function<std::shared_ptr<DataAsset>()> create;
    std::map<std::string, std::function<void(Component&)>, std::less<>> methods;

    const FieldRecord* FindField(std::string_view fieldName) const;
};

template <class T, class Base>
class TypeBuilder;

// Every component and data asset type that files may name, each registered once with its field
// table. Owned by the Engine; filled at start-up, read-only afterwards except that a table
// registered with a build function is built the first time its type is found (Find), so a run
// pays only for the types its files name. Registering goes through a TypeBuilder: the code that
// registers includes engine/assets/TypeBuilder.h. Main thread only.
class ComponentRegistry final : public ComponentTypeLookup {
public:
    // When the field tables given as build functions are built.
    enum class Tables {
        OnFirstUse,      // when Find first returns the type (what the engine uses)
        AtRegistration,  // at once, in the order the types are registered
    };

    explicit ComponentRegistry(Tables tables = Tables::OnFirstUse);
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    // Registers a component type and returns its builder, to fill its table now.
    template <class T>
    TypeBuilder<T, Component> AddComponent(std::string name) {
        return TypeBuilder<T, Component>(AddComponentEntry<T>(std::move(name)).record, this);
    }

    // Registers a component type whose table `build` fills when the type is first found:
    //   registry.AddComponent<Gate>("Gate", 10, [](auto& type) { type.Field("speed", ...); });
    // `build` is called once with a TypeBuilder<T, Component>&; the name and execution order
    // are there from the start (the world sorts by the order as components are attached).
    template <class T, class Build>
    void AddComponent(std::string name, Build build) {
        AddComponent<T>(std::move(name), 0, std::move(build));
    }
    template <class T, class Build>
    void AddComponent(std::string name, int executionOrder, Build build) {
        Entry& entry = AddComponentEntry<T>(std::move(name));
        entry.record.executionOrder = executionOrder;
        Defer(entry, [build = std::move(build)](const ComponentRegistry& registry,
                                                ComponentTypeRecord& record) {
            TypeBuilder<T, Component> type(record, &registry);
            build(type);
        });
    }

    // The same for a data asset type.
    template <class T>
    TypeBuilder<T, DataAsset> AddAsset(std::string name) {
        return TypeBuilder<T, DataAsset>(AddAssetEntry<T>(std::move(name)).record, this);
    }
    template <class T, class Build>
    void AddAsset(std::string name, Build build) {
        Defer(AddAssetEntry<T>(std::move(name)),
              [build = std::move(build)](const ComponentRegistry& registry,
                                         ComponentTypeRecord& record) {
                  TypeBuilder<T, DataAsset> type(record, &registry);
                  build(type);
              });
    }

    // The type registered under `name` or for a C++ type, its table built; null when none is.
    const ComponentTypeRecord* Find(std::string_view name) const;
    const ComponentTypeRecord* Find(std::type_index type) const;
    template <class T>
    const ComponentTypeRecord* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    // Every registered name, in alphabetical order.
    std::vector<std::string> Names() const;
    // The name and execution order only: builds no table.
    const ComponentType* FindType(std::type_index type) const override;
    // Whether the table of the type registered under `name` has been built (a type registered
    // without a build function always has).
    bool IsBuilt(std::string_view name) const;

private:
    using Build = std::function<void(const ComponentRegistry&, ComponentTypeRecord&)>;

    // A registered type and, until it is first found, what builds its table.
    struct Entry {
        ComponentTypeRecord record;
        Build build;
    };

    template <class T>
    Entry& AddComponentEntry(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        Entry& entry = Add(std::move(name), typeid(T));
        entry.record.addTo = [](Object& object) -> Component& { return object.AddComponent<T>(); };
        return entry;
    }
    template <class T>
    Entry& AddAssetEntry(std::string name) {
        static_assert(std::is_base_of_v<DataAsset, T>);
        Entry& entry = Add(std::move(name), typeid(T));
        entry.record.create = [] { return std::make_shared<T>(); };
        return entry;
    }

    Entry& Add(std::string name, std::type_index type);
    void Defer(Entry& entry, Build build);
    const ComponentTypeRecord* Built(Entry* entry) const;

    // Entries are made in blocks (one allocation for many types) and never move.
    static constexpr size_t kBlockSize = 64;

    Tables tables_;
    std::vector<std::unique_ptr<Entry[]>> blocks_;
    size_t usedInLastBlock_ = 0;
    // Keyed by each record's own name.
    std::unordered_map<std::string_view, Entry*> byName_;
    std::unordered_map<std::type_index, Entry*> byType_;
};

}  // namespace engine
