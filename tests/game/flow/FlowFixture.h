#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "game/support/GameTestEngine.h"
#include "support/TempAssets.h"

namespace game {
class LevelManager;
}

namespace test {

// How many lines equal `text`.
int CountLines(const std::vector<std::string>& lines, const std::string& text);
// The roster's object names in order ("(gone)" for a destroyed member).
std::vector<std::string> PlayerNames(game::LevelManager& manager);

// A copy of the game's assets (all but its scenes) with a build list, a level catalogue and
// scenes of the test's own, so that levels can be reloaded by build index and left for scenes
// that exist.
class FlowAssets {
public:
    FlowAssets();

    const std::string& Dir() const { return temp_.Dir(); }
    // Replaces the build list of project.json.
    void SetBuildList(const std::vector<std::string>& scenes) const;
    // Replaces the catalogue data/scenes.
    void SetCatalogue(const std::vector<int>& levelNumbers) const;
    // Writes scenes/NAME.json.
    void WriteScene(const std::string& name, const nlohmann::json& scene) const;
    // Writes any file of the copy, relative to its top.
    void Write(const std::string& relativePath, const std::string& text) const {
        temp_.Write(relativePath, text);
    }

private:
    TempAssets temp_;
};

// A game engine with the toolkit installed over `assetsDir`, keeping saves and the analytics
// queue in `dataDir`, which outlives it (a second engine can start from the same profile).
// Analytics is started as the boot scene starts it.
class FlowEngine : public GameTestEngine {
public:
    FlowEngine(const std::string& dataDir, const std::string& assetsDir = QT_TEST_ASSETS_DIR);

    // Runs frames until `done` holds, at most `maxFrames`; whether it held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600);
    // Loads a scene of the build list by name now, as the end of a frame would.
    void Open(const std::string& scene);
    // The level manager of the scene playing, or null.
    game::LevelManager* Level();
    // The events named `name` in the analytics queue, in order, once everything recorded so far
    // has been written; keys keep the order of the file.
    std::vector<nlohmann::ordered_json> AnalyticsEvents(const std::string& name);
    // The saved globals of profile 1, or null when nothing was saved.
    nlohmann::json SavedGlobals() const;
    // Number of log lines of the error channel that contain `text`.
    int ErrorsContaining(const std::string& text);
    // A global variable as a number (NaN when it is not one).
    float Number(const std::string& name) const;

private:
    std::string dataDir_;
};

// Pieces of level scenes, as the shipped levels build them.
namespace level {

nlohmann::json Manager();
// A character from templates/player with its feet at `feet`.
nlohmann::json Character(const std::string& name, const glm::vec3& feet);
// A static floor whose top is at y = `top`, from x = -30 to 30.
nlohmann::json Floor(float top = 0.0f);
// The goal gate standing at `feet`.
nlohmann::json Gate(const glm::vec3& feet);
// Wide, deep trigger slabs: the reset plane centred at height `y`, the sky plane likewise.
nlohmann::json ResetPlane(float y);
nlohmann::json SkyPlane(float y);
nlohmann::json Camera(const glm::vec3& position);
// The interface object "UI" with the list and retry buttons bound to its ButtonCallback.
nlohmann::json Interface();
// A movable box.
nlohmann::json Box(const std::string& name, const glm::vec3& center);
// A scene of these objects.
nlohmann::json Scene(std::vector<nlohmann::json> objects);

}  // namespace level

}  // namespace test
