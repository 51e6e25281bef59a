#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace game {

// Reading and changing the object entries of a scene document as the editor sees them: an
// entry with a template is that template with the entry's own keys laid over it (README
// "Writing scenes"), one level deep, which is all the pieces of a level need. Paths are object
// names from the top of the scene joined by '/', as the game finds objects. Stateless.
class SceneEntries {
public:
    // A template's root entry by asset path ("templates/box"), or null when there is none.
    using TemplateLookup = std::function<const nlohmann::json*(std::string_view templatePath)>;

    // The entry's template path, or empty.
    static std::string TemplateOf(const nlohmann::json& entry);
    // The entry's name: its own, else its template's, else empty.
    static std::string NameOf(const nlohmann::json& entry, const TemplateLookup& templates);

    // A key of the entry, else of its template; null when neither has it.
    static const nlohmann::json* Key(const nlohmann::json& entry, std::string_view key,
                                     const TemplateLookup& templates);
    // A vector key ("position", "rotation", "scale") as the entry has it, else `fallback`.
    static glm::vec3 Vector(const nlohmann::json& entry, std::string_view key,
                            const TemplateLookup& templates, glm::vec3 fallback);
    // A field of the entry's first component of `type`: the entry's own component first, then
    // the template's; null when neither has it.
    static const nlohmann::json* Field(const nlohmann::json& entry, std::string_view type,
                                       std::string_view field, const TemplateLookup& templates);
    // Whether the entry or its template has a component of `type`.
    static bool HasComponent(const nlohmann::json& entry, std::string_view type,
                             const TemplateLookup& templates);

    // The entry's own component of `type`, made when it has none ({"type": type} appended).
    static nlohmann::json& OwnComponent(nlohmann::json& entry, std::string_view type);

    // The list an entry lives in and its place there, found by path; null when no entry has
    // that path.
    struct Place {
        nlohmann::json* list = nullptr;
        size_t index = 0;
        nlohmann::json& Entry() const { return (*list)[index]; }
    };
    static Place Find(nlohmann::json& scene, std::string_view path,
                      const TemplateLookup& templates);
    static const nlohmann::json* FindConst(const nlohmann::json& scene, std::string_view path,
                                           const TemplateLookup& templates);

    // The reference {"object": path} or {"object": path, "component": type}; its path, or empty
    // when `value` is no such reference.
    static nlohmann::json Reference(std::string_view path, std::string_view component = {});
    static std::string ReferencePath(const nlohmann::json* value);

    // [x, y, z] with whole numbers written as integers, so that files read "[2, 0.5, 0]".
    static nlohmann::json VectorJson(glm::vec3 value);
    // A number written as an integer when it is one.
    static nlohmann::json NumberJson(float value);
    // A JSON number list of three as a vector, or nothing.
    static std::optional<glm::vec3> ReadVector(const nlohmann::json* value);
};

}  // namespace game
