#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldCodec.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentTypeLookup.h"
#include "engine/scene/Object.h"

namespace engine {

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

// Registers field tables fluently: registry.AddComponent<Gate>("Gate").Order(10).Field("speed",
// &Gate::speed).Method("OnClickRetry", &Gate::OnClickRetry);
template <class T, class Base>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentTypeRecord& record) : record_(record) {}

    // The execution order: lower runs first in every pass; default 0.
    TypeBuilder& Order(int executionOrder) {
        record_.executionOrder = executionOrder;
        return *this;
    }

    template <class Owner, class M>
    TypeBuilder& Field(std::string name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        record_.fields.push_back(
            {std::move(name),
             [member](void* instance, const nlohmann::json& value, FieldReader& reader) {
                 Owner& owner = static_cast<T&>(*static_cast<Base*>(instance));
                 return FieldCodec<M>::Read(value, owner.*member, reader);
             },
             [member](const void* instance) -> nlohmann::json {
                 const Owner& owner = static_cast<const T&>(*static_cast<const Base*>(instance));
                 return FieldCodec<M>::Write(owner.*member);
             }});
        return *this;
    }

    // A field with its own conversion (for types without a codec).
    TypeBuilder& CustomField(std::string name,
                             std::function<bool(T&, const nlohmann::json&, FieldReader&)> read,
                             std::function<nlohmann::json(const T&)> write) {
        record_.fields.push_back(
            {std::move(name),
             [read](void* instance, const nlohmann::json& value, FieldReader& reader) {
                 return read(static_cast<T&>(*static_cast<Base*>(instance)), value, reader);
             },
             [write](const void* instance) -> nlohmann::json {
                 return write(static_cast<const T&>(*static_cast<const Base*>(instance)));
             }});
        return *this;
    }

    // Copies the fields and operations of an already registered base type.
    TypeBuilder& Inherits(const ComponentTypeRecord& base) {
        for (const FieldRecord& field : base.fields)
            record_.fields.push_back(field);
        for (const auto& [name, call] : base.methods)
            record_.methods.emplace(name, call);
        return *this;
    }

    // An operation that scene files may bind a screen button to.
    template <class Owner>
    TypeBuilder& Method(std::string name, void (Owner::*method)()) {
        record_.methods.emplace(std::move(name), [method](Component& component) {
            (static_cast<Owner&>(static_cast<T&>(component)).*method)();
        });
        return *this;
    }

    const ComponentTypeRecord& Record() const { return record_; }

private:
    ComponentTypeRecord& record_;
};

// Every component and data asset type that files may name, each registered once with its field
// table. Owned by the Engine; filled at start-up, read-only afterwards.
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
