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
// table. Owned by the Engine; filled at start-up, read-only afterwards. Registering goes through
// a TypeBuilder: the code that registers includes engine/assets/TypeBuilder.h.
class ComponentRegistry final : public ComponentTypeLookup {
public:
    ComponentRegistry() = default;
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    template <class T>
    TypeBuilder<T, Component> AddComponent(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        ComponentTypeRecord& record = Add(std::move(name), typeid(T));
        record.addTo = [](Object& object) -> Component& { return object.AddComponent<T>(); };
        return TypeBuilder<T, Component>(record);
    }

    template <class T>
    TypeBuilder<T, DataAsset> AddAsset(std::string name) {
        static_assert(std::is_base_of_v<DataAsset, T>);
        ComponentTypeRecord& record = Add(std::move(name), typeid(T));
        record.create = [] { return std::make_shared<T>(); };
        return TypeBuilder<T, DataAsset>(record);
    }

    const ComponentTypeRecord* Find(std::string_view name) const;
    const ComponentTypeRecord* Find(std::type_index type) const;
    template <class T>
    const ComponentTypeRecord* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    std::vector<std::string> Names() const;
    const ComponentType* FindType(std::type_index type) const override { return Find(type); }

private:
    ComponentTypeRecord& Add(std::string name, std::type_index type);

    std::vector<std::unique_ptr<ComponentTypeRecord>> records_;
    std::map<std::string, ComponentTypeRecord*, std::less<>> byName_;
    std::unordered_map<std::type_index, ComponentTypeRecord*> byType_;
};

}  // namespace engine
