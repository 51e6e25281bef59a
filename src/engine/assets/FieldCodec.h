/*
 * Chooses, at compile time, how a C++ field type is read from JSON and written back. Scalars,
 * enumerations, strings and vectors are converted on the spot, and a list hands each element to
 * the codec of its element type. Asset paths go through the reader's database, while object and
 * component references only queue a function that fills the field after the load has created its
 * objects. Such a field must therefore keep its address between Read and the resolving of
 * references. A Read that returns false has left an error in the reader, so callers need only pass
 * the failure on.
 */
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/EnumNames.h"
#include "engine/assets/FieldCodecFwd.h"
#include "engine/assets/FieldReader.h"
#include "engine/assets/LazyTemplate.h"
#include "engine/assets/Template.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace engine {

class Object;
class Component;
class DataAsset;

// FieldCodec<T> converts one field type between JSON and C++. Read returns false after reporting
// through the reader; Write gives the value's file form (used by state dumps).

namespace codec_detail {

bool ReadFloats(const nlohmann::json& value, float* out, size_t count, FieldReader& reader);
nlohmann::json FloatArray(const float* values, size_t count);
std::string PathOf(const Object& object);
std::string ResolveComponent(Object& object, std::string_view typeName, Component*& out);
std::string RegisteredTypeName(const std::type_info& type);
std::shared_ptr<DataAsset> LoadDataAsset(FieldReader& reader, const std::string& path);
TemplateRef LoadTemplate(FieldReader& reader, const std::string& path);

// Holds only where EnumNames<E> has been specialised: the primary template is empty and has no
// `names`.
template <class E>
concept HasEnumNames = requires {
    EnumNames<E>::names;
};

}  // namespace codec_detail

template <>
struct FieldCodec<bool> {
    static bool Read(const nlohmann::json& value, bool& out, FieldReader& reader) {
        // Numbers are refused, so 0 and 1 do not stand for false and true.
        if (!value.is_boolean()) {
            reader.Expected("true or false", value);
            return false;
        }
        out = value.get<bool>();
        return true;
    }
    static nlohmann::json Write(bool value) { return value; }
};

// When the condition holds, enable_if_t is void and matches FieldCodec's default second argument;
// otherwise this specialisation drops out. The other conditional codecs below are selected the
// same way.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool Read(const nlohmann::json& value, T& out, FieldReader& reader) {
        if constexpr (std::is_same_v<T, float>) {
            // ReadFloat also checks the range, so 1e39 is refused for a float field although it is
            // a valid JSON number.
            return reader.ReadFloat(value, out);
        } else {
            if (!value.is_number()) {
                reader.Expected("a number", value);
                return false;
            }
            // The wider types take the number without the range check made for float.
            out = value.get<T>();
            return true;
        }
    }
    static nlohmann::json Write(T value) { return value; }
};

// bool counts as an integral type in C++, so it is excluded here and keeps its own codec above.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    using Limits = std::numeric_limits<T>;
    static bool Read(const nlohmann::json& value, T& out, FieldReader& reader) {
        // The parser stores a number written with a fraction or an exponent as floating point, so
        // 2.0 is refused just like 2.5.
        if (!value.is_number_integer()) {
            reader.Expected("an integer", value);
            return false;
        }
        // Compared as the file wrote it, so a number past the field's range is refused rather
        // than wrapped into it.
        const bool fits = value.is_number_unsigned()
                              ? value.get<uint64_t>() <= static_cast<uint64_t>(Limits::max())
                              : value.get<int64_t>() >= static_cast<int64_t>(Limits::min()) &&
                                    value.get<int64_t>() <= static_cast<int64_t>(Limits::max());
        // For a uint8_t field, 300 is held as unsigned and fails 300 <= 255, giving "an integer
        // from 0 to 255"; -1 is held as signed and fails -1 >= 0.
        if (!fits) {
            reader.Expected("an integer from " + std::to_string(Limits::min()) + " to " +
                                std::to_string(Limits::max()),
                            value);
            return false;
        }
        out = value.get<T>();
        return true;
    }
    static nlohmann::json Write(T value) { return value; }
};

// Enumerations by name, or by the integer of a listed value; the names fix the range, so an
// enumeration field needs its EnumNames.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static_assert(codec_detail::HasEnumNames<E>,
                  "an enumeration field needs EnumNames, which give its values and range");

    static bool Read(const nlohmann::json& value, E& out, FieldReader& reader) {
        const auto& names = EnumNames<E>::names;
        if (value.is_number_integer()) {
            // An unsigned number past the largest int64_t turns negative here, so the range test
            // below refuses it as well.
            int64_t index = value.get<int64_t>();
            // With the names Idle and Spin, 1 gives the second value, and 2 is refused with "value
            // 2 is out of range (0..1: Idle, Spin)".
            if (index < 0 || index >= static_cast<int64_t>(names.size())) {
                reader.Error("value " + DescribeJson(value) + " is out of range (0.." +
                             std::to_string(names.size() - 1) + ": " + Choices() + ")");
                return false;
            }
            out = static_cast<E>(index);
            return true;
        }
        if (value.is_string()) {
            for (size_t i = 0; i < names.size(); ++i) {
                // The match is exact, including upper and lower case, and the position of the name
                // becomes the value.
                if (names[i] == value.get_ref<const std::string&>()) {
                    out = static_cast<E>(i);
                    return true;
                }
            }
            reader.Error("unknown value " + DescribeJson(value) + " (one of " + Choices() + ")");
            return false;
        }
        reader.Expected("a name or an integer", value);
        return false;
    }
    static nlohmann::json Write(E value) {
        // A negative value becomes a huge index, so it fails the test below like one past the last
        // name. Both are dumped as their plain integer, which Read would refuse.
        auto index = static_cast<size_t>(value);
        if (index < EnumNames<E>::names.size())
            return std::string(EnumNames<E>::names[index]);
        return static_cast<int64_t>(value);
    }

private:
    static std::string Choices() {
        std::string choices;
        for (std::string_view name : EnumNames<E>::names)
            choices += (choices.empty() ? "" : ", ") + std::string(name);
        return choices;
    }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const nlohmann::json& value, std::string& out, FieldReader& reader) {
        if (!value.is_string()) {
            reader.Expected("a text", value);
            return false;
        }
        out = value.get<std::string>();
        return true;
    }
    static nlohmann::json Write(const std::string& value) { return value; }
};

// Vectors are arrays of numbers: [x, y] / [x, y, z] / [x, y, z, w].
template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using Vec = glm::vec<N, float, glm::defaultp>;
    static bool Read(const nlohmann::json& value, Vec& out, FieldReader& reader) {
        // glm keeps a vector's components side by side, so the address of the first serves as an
        // array of N floats. The list must hold exactly N numbers.
        return codec_detail::ReadFloats(value, &out[0], N, reader);
    }
    static nlohmann::json Write(const Vec& value) { return codec_detail::FloatArray(&value[0], N); }
};

// Rotations are written as Euler angles in degrees, [x, y, z], built as qy * qx * qz.
template <>
struct FieldCodec<glm::quat> {
    static bool Read(const nlohmann::json& value, glm::quat& out, FieldReader& reader);
    static nlohmann::json Write(const glm::quat& value);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const nlohmann::json& value, std::vector<T>& out, FieldReader& reader) {
        if (!value.is_array()) {
            reader.Expected("a list", value);
            return false;
        }
        // Sized in full before the first element is read, because a reference element queues its
        // own address and growing the list later would move it. Building it apart from `out` also
        // leaves the field unchanged when an element fails. The move below hands over the same
        // storage, so a queued pointer to result[1] then points to out[1].
        std::vector<T> result(value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            // Adds the index to the reader's place for this element, so that errors and queued
            // references name it; the step is removed at the end of each pass.
            FieldReader::Scope scope(reader, i);
            if (!FieldCodec<T>::Read(value[i], result[i], reader))
                return false;
        }
        // Elements that hold references were written in place: keep the storage stable.
        out = std::move(result);
        return true;
    }
    static nlohmann::json Write(const std::vector<T>& values) {
        nlohmann::json result = nlohmann::json::array();
        for (const T& value : values)
            result.push_back(FieldCodec<T>::Write(value));
        return result;
    }
};

// Object references: {"object": "A/B"} or null.
template <>
struct FieldCodec<Ref<Object>> {
    static bool Read(const nlohmann::json& value, Ref<Object>& out, FieldReader& reader);
    static nlohmann::json Write(const Ref<Object>& value);
};

// Component references: {"object": "A/B", "component": "Type"} (the component name may be left
// out: the first component of the field's type) or null.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static bool Read(const nlohmann::json& value, Ref<T>& out, FieldReader& reader) {
        if (value.is_null()) {
            out.Reset();
            return true;
        }
        // The order of the tests matters: the constant operator[] must not be used for a key that
        // is absent, so contains comes first.
        if (!value.is_object() || !value.contains("object") || !value["object"].is_string()) {
            reader.Expected("{\"object\": path, \"component\": type}", value);
            return false;
        }
        std::string typeName;
        if (value.contains("component")) {
            if (!value["component"].is_string()) {
                // Moves the reported place from the reference as a whole to its "component"
                // member.
                FieldReader::Scope scope(reader, std::string("component"));
                reader.Expected("a component type name", value["component"]);
                return false;
            }
            typeName = value["component"].get<std::string>();
        }
        // The function below runs after this Read has returned, so it holds the field's address
        // and its own copy of the type name. An error that only shows then, such as a missing
        // component, is returned as text, and an empty text means success.
        Ref<T>* target = &out;
        reader.DeferReference(
            value["object"].get<std::string>(), [target, typeName](Object& object) -> std::string {
                T* typed = nullptr;
                if (typeName.empty()) {
                    // With no type named, the C++ type of the field decides which component is
                    // taken.
                    typed = object.GetComponent<T>();
                    if (!typed)
                        return "object \"" + codec_detail::PathOf(object) + "\" has no " +
                               codec_detail::RegisteredTypeName(typeid(T));
                } else {
                    Component* found = nullptr;
                    std::string error = codec_detail::ResolveComponent(object, typeName, found);
                    if (!error.empty())
                        return error;
                    // The component was found by its registered name alone, so it may be unrelated
                    // to the field's type. The cast accepts T itself and types derived from it;
                    // with anything else the field is not assigned.
                    typed = dynamic_cast<T*>(found);
                    if (!typed)
                        return typeName + " is not a " +
                               codec_detail::RegisteredTypeName(typeid(T));
                }
                target->Reset(typed);
                return {};
            });
        return true;
    }
    static nlohmann::json Write(const Ref<T>& value);
};

// Data assets by path: "data/scenes".
template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<DataAsset, T>>> {
    static bool Read(const nlohmann::json& value, std::shared_ptr<T>& out, FieldReader& reader) {
        if (value.is_null()) {
            out.reset();
            return true;
        }
        if (!value.is_string()) {
            reader.Expected("an asset path", value);
            return false;
        }
        std::shared_ptr<DataAsset> asset =
            codec_detail::LoadDataAsset(reader, value.get<std::string>());
        // LoadDataAsset has already reported the failure, and the field keeps its former value.
        if (!asset)
            return false;
        // The path alone does not tell the asset's type, so it is checked after loading. An asset
        // of another type leaves the field null and is reported under the name T is registered
        // with.
        out = std::dynamic_pointer_cast<T>(asset);
        if (!out) {
            reader.Error("asset \"" + value.get<std::string>() + "\" is not a " +
                         codec_detail::RegisteredTypeName(typeid(T)));
            return false;
        }
        return true;
    }
    static nlohmann::json Write(const std::shared_ptr<T>& value) {
        if (!value)
            return nullptr;
        return value->AssetPath();
    }
};

// Templates by path: "templates/box".
template <>
struct FieldCodec<TemplateRef> {
    static bool Read(const nlohmann::json& value, TemplateRef& out, FieldReader& reader);
    static nlohmann::json Write(const TemplateRef& value);
};

// The same paths, for a template checked when read and built when first used.
template <>
struct FieldCodec<LazyTemplate> {
    static bool Read(const nlohmann::json& value, LazyTemplate& out, FieldReader& reader);
    static nlohmann::json Write(const LazyTemplate& value);
};

// Defined outside the class, where the type must be spelled exactly as in the specialisation,
// condition included.
template <class T>
nlohmann::json FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>>::Write(
    const Ref<T>& value) {
    if (!value)
        return nullptr;
    // Seen as a Component, which gives the owning object and the type name. The name is written
    // even when the file left it out, so the dump says which type the reference resolved to.
    const Component& component = *value.Get();
    return {{"object", codec_detail::PathOf(component.GetObject())},
            {"component", component.TypeName()}};
}

}  // namespace engine
