#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldCodec.h"

namespace engine {

// Fills a type's field table fluently, given to the build function of a registration:
//   registry.AddComponent<Gate>("Gate", 10, [](auto& type) {
//       type.Field("speed", &Gate::speed).Method("OnClickRetry", &Gate::OnClickRetry);
//   });
// `registry`, when given, is where Inherits<Other>() finds the other type.
template <class T, class Base>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentTypeRecord& record, const ComponentRegistry* registry = nullptr)
        : record_(record), registry_(registry) {}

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
        record_.fields.insert(record_.fields.end(), base.fields.begin(), base.fields.end());
        for (const auto& [name, call] : base.methods)
            record_.methods.emplace(name, call);
        return *this;
    }

    // The same for the base class `Other` as the registry has it (its table built first);
    // nothing when `Other` is not registered there.
    template <class Other>
    TypeBuilder& Inherits() {
        static_assert(std::is_base_of_v<Other, T> && !std::is_same_v<Other, T>);
        if (const ComponentTypeRecord* base = registry_ ? registry_->Find<Other>() : nullptr)
            Inherits(*base);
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
    const ComponentRegistry* registry_;
};

// engine::InheritFrom<Other>(type) for a build function's `auto& type`, where the member template
// would need spelling as type.template Inherits<Other>(): InheritFrom<Character>(type).Field(...).
template <class Other, class T, class Base>
TypeBuilder<T, Base>& InheritFrom(TypeBuilder<T, Base>& type) {
    return type.template Inherits<Other>();
}

}  // namespace engine
