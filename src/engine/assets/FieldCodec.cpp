/*
 * Converts the field types whose values involve rotations, scene objects, components, templates or
 * data assets, and gives the codec templates the helpers they call. A Read that returns false has
 * already recorded its error in the reader. Asset paths are handled at once through the reader's
 * database, while object paths are queued with DeferReference and assigned once the objects of the
 * load exist. For references and templates, JSON null clears the field, and Write gives null for
 * an unset one.
 */
#include "engine/assets/FieldCodec.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/EngineContext.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace codec_detail {

// Elements are written as they are read, so a failure at index 2 leaves out[0] and out[1] already
// changed.
bool ReadFloats(const nlohmann::json& value, float* out, size_t count, FieldReader& reader) {
    if (!value.is_array() || value.size() != count) {
        reader.Expected("a list of " + std::to_string(count) + " numbers", value);
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        // The reader steps into the element only to say what is wrong with it: a vector that
        // reads costs no bookkeeping of where it is.
        if (FieldReader::FitsFloat(value[i], out[i]))
            continue;
        // FitsFloat has just refused this element, so ReadFloat refuses it too and records the
        // error with the index as the last step: in [1, "a", 3] the place ends in /1.
        FieldReader::Scope scope(reader, i);
        return reader.ReadFloat(value[i], out[i]);
    }
    return true;
}

nlohmann::json FloatArray(const float* values, size_t count) {
    nlohmann::json result = nlohmann::json::array();
    for (size_t i = 0; i < count; ++i)
        result.push_back(values[i]);
    return result;
}

std::string PathOf(const Object& object) {
    return object.Path();
}

// Returns an empty string and sets `out` on success, otherwise a message with `out` untouched. The
// first component whose type name matches exactly is taken.
std::string ResolveComponent(Object& object, std::string_view typeName, Component*& out) {
    for (const auto& component : object.Components()) {
        if (component->TypeName() == typeName) {
            out = component.get();
            return {};
        }
    }
    // Tells a name that no type is registered under from a known type that this object lacks.
    // Without an engine context there is no registry to ask, so the message below is used for
    // both.
    if (EngineContext::Exists() && !EngineContext::Get().Registry().Find(typeName))
        return "unknown component type \"" + std::string(typeName) + "\"";
    return "object \"" + object.Path() + "\" has no " + std::string(typeName);
}

std::string RegisteredTypeName(const std::type_info& type) {
    if (EngineContext::Exists())
        if (const ComponentTypeRecord* record =
                EngineContext::Get().Registry().Find(std::type_index(type)))
            return record->name;
    // The language's own name for a type varies between compilers, so it is only fit for messages.
    return type.name();
}

std::shared_ptr<DataAsset> LoadDataAsset(FieldReader& reader, const std::string& path) {
    if (!reader.Assets()) {
        reader.Error("assets cannot be loaded here");
        return nullptr;
    }
    std::string error;
    std::shared_ptr<DataAsset> asset = reader.Assets()->LoadData(path, &error);
    if (!asset)
        reader.Error(error);
    return asset;
}

TemplateRef LoadTemplate(FieldReader& reader, const std::string& path) {
    if (!reader.Assets()) {
        reader.Error("templates cannot be loaded here");
        return nullptr;
    }
    std::string error;
    TemplateRef loaded = reader.Assets()->LoadTemplate(path, &error);
    if (!loaded)
        reader.Error(error);
    return loaded;
}

}  // namespace codec_detail

bool FieldCodec<glm::quat>::Read(const nlohmann::json& value, glm::quat& out, FieldReader& reader) {
    // Read into a local first, so `out` keeps its rotation when the list is refused.
    glm::vec3 degrees;
    if (!codec_detail::ReadFloats(value, &degrees[0], 3, reader))
        return false;
    out = EulerToQuat(degrees);
    return true;
}

nlohmann::json FieldCodec<glm::quat>::Write(const glm::quat& value) {
    // Several angle triples describe the same rotation, so a dump may show other angles than the
    // file gave.
    glm::vec3 degrees = QuatToEuler(value);
    return codec_detail::FloatArray(&degrees[0], 3);
}

bool FieldCodec<Ref<Object>>::Read(const nlohmann::json& value, Ref<Object>& out,
                                   FieldReader& reader) {
    if (value.is_null()) {
        out.Reset();
        return true;
    }
    if (!value.is_object() || !value.contains("object") || !value["object"].is_string()) {
        reader.Expected("{\"object\": path}", value);
        return false;
    }
    // The queued function writes through this address later, so the field must stay where it is
    // until references are resolved. Until then it keeps its former value.
    Ref<Object>* target = &out;
    reader.DeferReference(value["object"].get<std::string>(), [target](Object& object) {
        target->Reset(&object);
        return std::string();
    });
    return true;
}

nlohmann::json FieldCodec<Ref<Object>>::Write(const Ref<Object>& value) {
    if (!value)
        return nullptr;
    return {{"object", value->Path()}};
}

bool FieldCodec<TemplateRef>::Read(const nlohmann::json& value, TemplateRef& out,
                                   FieldReader& reader) {
    if (value.is_null()) {
        out.reset();
        return true;
    }
    if (!value.is_string()) {
        reader.Expected("a template path", value);
        return false;
    }
    // LoadTemplate has already reported a failure, which leaves the field null.
    out = codec_detail::LoadTemplate(reader, value.get<std::string>());
    return out != nullptr;
}

nlohmann::json FieldCodec<TemplateRef>::Write(const TemplateRef& value) {
    if (!value)
        return nullptr;
    return value->assetPath;
}

bool FieldCodec<LazyTemplate>::Read(const nlohmann::json& value, LazyTemplate& out,
                                    FieldReader& reader) {
    if (value.is_null()) {
        out = LazyTemplate();
        return true;
    }
    if (!value.is_string()) {
        reader.Expected("a template path", value);
        return false;
    }
    if (!reader.Assets()) {
        reader.Error("templates cannot be loaded here");
        return false;
    }
    std::string error;
    // Only the check runs during the read, so a bad path is still reported at its place in the
    // file. The path and the name it yields go into the LazyTemplate for later use.
    std::optional<std::string> name =
        reader.Assets()->CheckTemplate(value.get<std::string>(), &error);
    if (!name) {
        reader.Error(error);
        return false;
    }
    out = LazyTemplate(*reader.Assets(), value.get<std::string>(), std::move(*name));
    return true;
}

nlohmann::json FieldCodec<LazyTemplate>::Write(const LazyTemplate& value) {
    if (!value)
        return nullptr;
    return value.AssetPath();
}

}  // namespace engine
