#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

// The project settings in assets/project.json: the build list of scenes (index 0 is the boot
// scene), the 32 layer names, which layer pairs collide, physics settings and the reference
// screen size. Read once at start-up; read-only afterwards.
class Project {
public:
    // Defaults: no scenes, layer 0 "Default", every layer pair colliding.
    Project();

    // Reads `file`; on failure leaves the defaults and returns the one message, which names the
    // file as `shownAs` when given ("assets/project.json") and the JSON pointer of the bad value.
    // Unknown fields, numbers that do not fit a float and a reference screen of no size are
    // refused.
    [[nodiscard]] std::string LoadFile(const std::string& file, const std::string& shownAs = {});
    // Same, from JSON text that came from `file`.
    [[nodiscard]] std::string LoadText(const std::string& text, const std::string& file);
    // The file the settings came from, as messages name it; empty for the defaults.
    const std::string& File() const { return file_; }
    // "the build list of assets/project.json", for messages about scenes not in it.
    std::string BuildListName() const;

    const std::vector<std::string>& Scenes() const { return scenes_; }
    // The build index of a scene name, if it is in the build list.
    std::optional<int> SceneIndex(std::string_view name) const;
    // The name of layer 0..31 (empty when unnamed).
    const std::string& LayerName(int layer) const;
    // The layer with this name, if any.
    std::optional<int> LayerIndex(std::string_view name) const;
    // The bit mask of the named layers; unknown names are ignored.
    uint32_t LayerMask(const std::vector<std::string>& names) const;
    // Whether colliders on these layers collide.
    bool LayersCollide(int a, int b) const;
    glm::vec3 Gravity() const { return gravity_; }
    // The screen the levels were framed for, in pixels (landscape).
    glm::vec2 ReferenceScreen() const { return referenceScreen_; }

    // Changes for tests.
    void SetScenes(std::vector<std::string> scenes) { scenes_ = std::move(scenes); }
    void SetLayerName(int layer, std::string name) { layers_.at(layer) = std::move(name); }
    void SetLayersCollide(int a, int b, bool collide);

private:
    std::string LoadJson(const nlohmann::json& root, const std::string& file);

    std::string file_;
    std::vector<std::string> scenes_;
    std::array<std::string, 32> layers_;
    std::array<uint32_t, 32> collisionMasks_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    glm::vec2 referenceScreen_{2340.0f, 1080.0f};
};

}  // namespace engine
