/*
 * Holds a call to a component's operation and converts it to and from scene JSON. Reading checks
 * the JSON's shape at once but leaves the object path to a deferred callback, which finds the
 * component, looks up the operation under its runtime type and binds the call. Until then the call
 * keeps whatever binding it had.
 */
#include "engine/input/MethodCall.h"

#include <typeindex>
#include <utility>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/EngineContext.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

void MethodCall::Bind(Component& target, std::string callName,
                      std::function<void(Component&)> operation) {
    target_.Reset(&target);
    callName_ = std::move(callName);
    operation_ = std::move(operation);
}

void MethodCall::Reset() {
    target_.Reset();
    callName_.clear();
    operation_ = nullptr;
}

// Can be true while Invoke still refuses, because Invoke also rejects a target whose object is
// being destroyed.
bool MethodCall::IsBound() const {
    return target_ && operation_;
}

bool MethodCall::Invoke() const {
    Component* target = target_.Get();
    if (!target || !operation_ || target->GetObject().IsDestroying())
        return false;
    // Copied: the operation may rebind or destroy the button that holds this call.
    auto operation = operation_;
    operation(*target);
    return true;
}

bool FieldCodec<MethodCall>::Read(const nlohmann::json& value, MethodCall& out,
                                  FieldReader& reader) {
    if (value.is_null()) {
        out.Reset();
        return true;
    }
    const char* expected = "{\"object\": path, \"component\": type, \"call\": operation}";
    if (!value.is_object()) {
        reader.Expected(expected, value);
        return false;
    }
    // Unknown keys are rejected before missing ones are looked for, so a misspelt "cal" is
    // reported as an unknown field rather than as a missing "call".
    for (const auto& [key, member] : value.items()) {
        if (key != "object" && key != "component" && key != "call") {
            FieldReader::Scope scope(reader, key);
            reader.Error("unknown field (one of object, component, call)");
            return false;
        }
    }
    std::string texts[3];
    const char* keys[3] = {"object", "component", "call"};
    for (int i = 0; i < 3; ++i) {
        if (!value.contains(keys[i])) {
            reader.Error(std::string("missing \"") + keys[i] + "\" in " + expected);
            return false;
        }
        FieldReader::Scope scope(reader, std::string(keys[i]));
        const nlohmann::json& text = value[keys[i]];
        if (!text.is_string() || text.get<std::string>().empty()) {
            reader.Expected(i == 0   ? "an object path"
                            : i == 1 ? "a component type name"
                                     : "an operation name",
                            text);
            return false;
        }
        texts[i] = text.get<std::string>();
    }
    // The callback keeps the address of `out`, so the MethodCall must stay alive and in place
    // until references are resolved. The two names are captured by copy because `texts` ends with
    // this function.
    MethodCall* target = &out;
    std::string typeName = texts[1];
    std::string callName = texts[2];
    reader.DeferReference(texts[0], [target, typeName, callName](Object& object) -> std::string {
        Component* found = nullptr;
        if (std::string error = codec_detail::ResolveComponent(object, typeName, found);
            !error.empty())
            return error;
        // Without an EngineContext there is no record, so the lookup fails with "it registers
        // none" whatever the name.
        const ComponentTypeRecord* record =
            EngineContext::Exists()
                ? EngineContext::Get().Registry().Find(std::type_index(typeid(*found)))
                : nullptr;
        const std::function<void(Component&)>* operation = nullptr;
        if (record)
            if (auto it = record->methods.find(callName); it != record->methods.end())
                operation = &it->second;
        if (!operation) {
            std::string known;
            if (record)
                for (const auto& [name, call] : record->methods)
                    known += (known.empty() ? "" : ", ") + name;
            return typeName + " has no operation \"" + callName + "\"" +
                   (known.empty() ? std::string(" (it registers none)")
                                  : " (one of " + known + ")");
        }
        // Bind takes the function by value, so the call holds its own copy rather than a pointer
        // into the registry's record.
        target->Bind(*found, callName, *operation);
        return {};
    });
    return true;
}

// A call whose target is gone is written as null, even if its operation name is still stored; Read
// turns that null into an unbound call.
nlohmann::json FieldCodec<MethodCall>::Write(const MethodCall& value) {
    Component* target = value.Target();
    if (!target)
        return nullptr;
    return {{"object", target->GetObject().Path()},
            {"component", target->TypeName()},
            {"call", value.CallName()}};
}

}  // namespace engine
