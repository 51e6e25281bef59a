#pragma once

#include <string>

#include "engine/assets/FieldCodecFwd.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace toolkit {

// Which object a level script acts on, found when it runs. Files write "Player" (the first
// active object tagged "Player", in scene order), "Invoker" (the object that set the script off),
// {"object": "Path/To/It"} (a referenced object) or {"global": "Name"} (the live object an
// object-reference global holds); null selects nothing.
class TargetObject {
public:
    enum class Source { None, Player, Invoker, Object, Global };

    TargetObject() = default;
    static TargetObject Player();
    static TargetObject Invoker();
    static TargetObject Of(engine::Object& object);
    static TargetObject FromGlobal(std::string name);

    // The object selected now for `invoker` (may be null), or null when there is none.
    engine::Object* Resolve(engine::Object* invoker) const;

    Source From() const { return source_; }
    const engine::Ref<engine::Object>& Referenced() const { return object_; }
    engine::Ref<engine::Object>& Referenced() { return object_; }
    const std::string& Global() const { return global_; }

private:
    Source source_ = Source::None;
    engine::Ref<engine::Object> object_;
    std::string global_;

    friend struct engine::FieldCodec<TargetObject>;
};

// A component a level script acts on: the first T on the selected object or up its parents (so
// a collider on a character's child part still finds the character). Files write it as a
// TargetObject.
template <class T>
class TargetComponent {
public:
    TargetObject target;

    T* Resolve(engine::Object* invoker) const {
        engine::Object* object = target.Resolve(invoker);
        return object ? object->GetComponentInParent<T>() : nullptr;
    }
};

}  // namespace toolkit

template <>
struct engine::FieldCodec<toolkit::TargetObject> {
    static bool Read(const nlohmann::json& value, toolkit::TargetObject& out, FieldReader& reader);
    static nlohmann::json Write(const toolkit::TargetObject& value);
};

template <class T>
struct engine::FieldCodec<toolkit::TargetComponent<T>> {
    static bool Read(const nlohmann::json& value, toolkit::TargetComponent<T>& out,
                     FieldReader& reader) {
        return FieldCodec<toolkit::TargetObject>::Read(value, out.target, reader);
    }
    // Deduced where it is used: the JSON type is complete only there.
    static auto Write(const toolkit::TargetComponent<T>& value) {
        return FieldCodec<toolkit::TargetObject>::Write(value.target);
    }
};
