#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/assets/TemplateRef.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace engine {
class AssetDatabase;
}

namespace toolkit {

// The kinds a global variable can have; a variable keeps its kind for its whole life.
enum class GlobalKind { Number, Text, Bool, Object, Vector };

// What an object-reference global holds: a live scene object, a template (a model to copy, such
// as the chosen character), or nothing. Not owned: the object reads empty once destroyed.
struct GlobalObject {
    engine::Ref<engine::Object> object;
    engine::TemplateRef templateRef;

    // Neither a live object nor a template.
    bool Empty() const { return !object && !templateRef; }
    bool operator==(const GlobalObject& other) const {
        return object.Get() == other.object.Get() && templateRef == other.templateRef;
    }
};

// A boxed value of one of the five kinds: numbers are single-precision floats, text is UTF-8,
// vectors are three floats. Copyable; what the global variable store hands out and takes in.
class GlobalValue {
public:
    using Storage = std::variant<float, std::string, bool, GlobalObject, glm::vec3>;

    GlobalValue(float number) : storage_(number) {}
    GlobalValue(double number) : storage_(static_cast<float>(number)) {}
    GlobalValue(bool flag) : storage_(flag) {}
    GlobalValue(std::string text) : storage_(std::move(text)) {}
    GlobalValue(const char* text) : storage_(std::string(text)) {}
    GlobalValue(std::string_view text) : storage_(std::string(text)) {}
    GlobalValue(GlobalObject object) : storage_(std::move(object)) {}
    GlobalValue(engine::TemplateRef templateRef)
        : storage_(GlobalObject{{}, std::move(templateRef)}) {}
    GlobalValue(engine::Object* object)
        : storage_(GlobalObject{engine::Ref<engine::Object>(object), {}}) {}
    // An empty object reference.
    GlobalValue(std::nullptr_t) : storage_(GlobalObject{}) {}
    GlobalValue(const glm::vec3& vector) : storage_(vector) {}

    GlobalKind Kind() const { return static_cast<GlobalKind>(storage_.index()); }
    const Storage& Value() const { return storage_; }

    // The value when it is of that kind, otherwise nothing.
    std::optional<float> AsNumber() const;
    std::optional<std::string> AsText() const;
    std::optional<bool> AsBool() const;
    std::optional<GlobalObject> AsObject() const;
    std::optional<glm::vec3> AsVector() const;

    // The same value converted to `kind`, or nothing when the two kinds do not convert: numbers,
    // text and bools convert among each other where the text reads as one ("3.5", "true");
    // object references and vectors only stay what they are.
    std::optional<GlobalValue> ConvertedTo(GlobalKind kind) const;

    // A short form for messages: `the number 3`, `the text "James"`.
    std::string Describe() const;
    // The kind's name as files write it: "number", "text", "bool", "object", "vector".
    static std::string_view KindName(GlobalKind kind);
    // The kind named in a file, or nothing.
    static std::optional<GlobalKind> KindFromName(std::string_view name);

    // The file form: a number, a text, true/false, [x, y, z], or for object references the
    // template's asset path (null when empty; a live object cannot be written and gives null).
    nlohmann::json ToJson() const;
    // Reads the file form of a value of `kind`; templates load through `assets` (may be null when
    // none is needed). On failure returns nothing and sets `error` ("expected a number, got ...").
    static std::optional<GlobalValue> FromJson(GlobalKind kind, const nlohmann::json& value,
                                               engine::AssetDatabase* assets, std::string& error);

    bool operator==(const GlobalValue& other) const { return storage_ == other.storage_; }

private:
    Storage storage_;
};

}  // namespace toolkit
