#pragma once

#include <functional>
#include <string>

#include "engine/assets/FieldCodecFwd.h"
#include "engine/scene/Ref.h"

namespace engine {

class Component;
class FieldReader;

// An operation of a component, chosen in a scene file and called later (a screen button's
// onClick): {"object": "UI", "component": "ButtonCallback", "call": "OnClickRetry"}. The object
// path is resolved when the scene has loaded and the operation is looked up among those the
// component type registered with Method(); a name that matches nothing fails the load with the
// file and the JSON pointer. Not owning: the target reads as gone once it is destroyed. Main
// thread only.
class MethodCall {
public:
    MethodCall() = default;

    // Binds to `operation` of `target` from code; `callName` is how dumps name it.
    void Bind(Component& target, std::string callName, std::function<void(Component&)> operation);
    void Reset();

    // Whether a target is bound and still exists.
    bool IsBound() const;
    // Calls the operation when the target still exists and is not being destroyed; returns
    // whether it ran.
    bool Invoke() const;

    // The component it calls, or null.
    Component* Target() const { return target_.Get(); }
    // The operation's name as registered, or empty.
    const std::string& CallName() const { return callName_; }

private:
    friend struct FieldCodec<MethodCall>;

    std::string callName_;
    Ref<Component> target_;
    std::function<void(Component&)> operation_;
};

// Reads {"object": path, "component": type, "call": operation} or null; writes the same.
template <>
struct FieldCodec<MethodCall> {
    static bool Read(const nlohmann::json& value, MethodCall& out, FieldReader& reader);
    static nlohmann::json Write(const MethodCall& value);
};

}  // namespace engine
