/*
 * Turns a stored choice of target into an object at the moment a script asks, so one selector can
 * give different objects over time. The factories set the source and just the data that source
 * needs. Resolve and the codec's Write then switch on the source, and Read rebuilds the selector
 * from its file form. A null result is a normal outcome that callers have to handle.
 */
#include "toolkit/scripting/TargetObject.h"

#include <nlohmann/json.hpp>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/World.h"
#include "toolkit/variables/GlobalVariables.h"

namespace toolkit {

TargetObject TargetObject::Player() {
    TargetObject target;
    target.source_ = Source::Player;
    return target;
}

TargetObject TargetObject::Invoker() {
    TargetObject target;
    target.source_ = Source::Invoker;
    return target;
}

TargetObject TargetObject::Of(engine::Object& object) {
    TargetObject target;
    target.source_ = Source::Object;
    target.object_.Reset(&object);
    return target;
}

TargetObject TargetObject::FromGlobal(std::string name) {
    TargetObject target;
    target.source_ = Source::Global;
    target.global_ = std::move(name);
    return target;
}

engine::Object* TargetObject::Resolve(engine::Object* invoker) const {
    switch (source_) {
        case Source::None:
            return nullptr;
        case Source::Player:
            // Without an engine there is no world to search, so the answer is null. The search
            // repeats on each call, so a player added later is found.
            return engine::Engine::Exists() ? engine::Engine::Get().GetWorld().FindWithTag("Player")
                                            : nullptr;
        case Source::Invoker:
            return invoker;
        case Source::Object:
            return object_.Get();
        case Source::Global: {
            GlobalVariables* globals = GlobalVariables::Find();
            std::optional<GlobalValue> value = globals ? globals->Get(global_) : std::nullopt;
            std::optional<GlobalObject> held = value ? value->AsObject() : std::nullopt;
            // Three cases end here: no variable store, no global of that name, and a global of
            // another kind, since AsObject does not convert.
            if (!held) {
                engine::Log::Error("script target: no object-reference global variable \"" +
                                   global_ + "\"");
                return nullptr;
            }
            // A global that holds just a template, or an object since destroyed, passes the check
            // above and gives null with no log line.
            return held->object.Get();
        }
    }
    return nullptr;
}

}  // namespace toolkit

namespace engine {

bool FieldCodec<toolkit::TargetObject>::Read(const nlohmann::json& value,
                                             toolkit::TargetObject& out, FieldReader& reader) {
    using Source = toolkit::TargetObject::Source;
    toolkit::TargetObject read;
    if (value.is_null()) {
        out = read;
        return true;
    }
    if (value.is_string() && value.get<std::string>() == "Player") {
        out = toolkit::TargetObject::Player();
        return true;
    }
    if (value.is_string() && value.get<std::string>() == "Invoker") {
        out = toolkit::TargetObject::Invoker();
        return true;
    }
    // The size check refuses mixed forms: {"global": "A", "object": "B"} matches neither this
    // branch nor the next and is reported below.
    if (value.is_object() && value.size() == 1 && value.contains("global") &&
        value["global"].is_string()) {
        out = toolkit::TargetObject::FromGlobal(value["global"].get<std::string>());
        return true;
    }
    if (value.is_object() && value.size() == 1 && value.contains("object")) {
        // The reference resolves once the whole file is built, into the selector in place.
        out = read;
        out.source_ = Source::Object;
        // The reference codec takes the whole {"object": path} value, not the inner path, and
        // Write returns that codec's result unwrapped to match.
        return FieldCodec<Ref<Object>>::Read(value, out.object_, reader);
    }
    reader.Expected("\"Player\", \"Invoker\", {\"object\": path} or {\"global\": name}", value);
    return false;
}

nlohmann::json FieldCodec<toolkit::TargetObject>::Write(const toolkit::TargetObject& value) {
    using Source = toolkit::TargetObject::Source;
    switch (value.From()) {
        case Source::None:
            return nullptr;
        case Source::Player:
            return "Player";
        case Source::Invoker:
            return "Invoker";
        case Source::Object:
            return FieldCodec<Ref<Object>>::Write(value.Referenced());
        case Source::Global:
            return {{"global", value.Global()}};
    }
    return nullptr;
}

}  // namespace engine
