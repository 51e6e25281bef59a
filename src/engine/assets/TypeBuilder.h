#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldCodec.h"

namespace engine {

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

}  // namespace engine
