/*
 * Sets up what the flow tests run on. FlowAssets is a private copy of the test assets in which a
 * test writes its own scenes, build list and catalogue; FlowEngine starts the game with services,
 * toolkit and analytics on one data folder, and can read back the events, saved globals and errors
 * that a run leaves behind. The functions in the level namespace build scene objects as JSON, and
 * they refer to each other by object name: triggers need the object made by Manager, and the
 * buttons of Interface need their parent "UI".
 */
#include "game/flow/FlowFixture.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/flow/LevelManager.h"
#include "game/player/MyPlayerCharacter.h"
#include "sdk/analytics/AnalyticsBackend.h"
#include "sdk/analytics/AnalyticsOptions.h"
#include "sdk/analytics/AnalyticsSetup.h"
#include "support/FileText.h"
#include "toolkit/Toolkit.h"
#include "toolkit/variables/GlobalVariables.h"

namespace test {

// Counts lines that equal the text exactly, while ErrorsContaining accepts a part of a line.
int CountLines(const std::vector<std::string>& lines, const std::string& text) {
    int count = 0;
    for (const std::string& line : lines)
        count += line == text ? 1 : 0;
    return count;
}

// An entry whose player no longer exists is kept as "(gone)", so the result has the length and
// order of the manager's list.
std::vector<std::string> PlayerNames(game::LevelManager& manager) {
    std::vector<std::string> names;
    for (const auto& player : manager.players)
        names.push_back(player ? player->GetObject().Name() : "(gone)");
    return names;
}

namespace fs = std::filesystem;
namespace {

game::ServiceOptions ServicesIn(const std::string& dataDir) {
    game::ServiceOptions options;
    options.dataDir = dataDir;
    return options;
}

nlohmann::json Vec(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

nlohmann::json Trigger(const std::string& name, const std::string& type, const glm::vec3& center,
                       const glm::vec3& size) {
    // The trigger finds its level through the object name "LevelManager", so a scene using it must
    // also contain Manager().
    return {{"name", name},
            {"layer", "Trigger"},
            {"position", Vec(center)},
            {"components",
             {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", Vec(size)}},
              {{"type", type},
               {"level", {{"object", "LevelManager"}, {"component", "LevelManager"}}}}}}};
}

}  // namespace

FlowAssets::FlowAssets() {
    // The scenes folder is skipped and then made empty, so the copy holds only the scenes a test
    // writes. Working on a copy also lets SetBuildList overwrite project.json without touching the
    // shared test assets.
    for (const auto& entry : fs::directory_iterator(QT_TEST_ASSETS_DIR)) {
        if (entry.path().filename() == "scenes")
            continue;
        fs::copy(entry.path(), fs::path(Dir()) / entry.path().filename(),
                 fs::copy_options::recursive);
    }
    fs::create_directories(fs::path(Dir()) / "scenes");
}

void FlowAssets::SetBuildList(const std::vector<std::string>& scenes) const {
    // Reads the copied project and replaces just its scene list, so the other settings stay as
    // they are.
    nlohmann::json project =
        nlohmann::json::parse(test::FileText(fs::path(Dir()) / "project.json"));
    project["scenes"] = scenes;
    temp_.Write("project.json", project.dump(2));
}

void FlowAssets::SetCatalogue(const std::vector<int>& levelNumbers) const {
    // Replaces the whole catalogue. This is the file that Manager() names as "data/scenes",
    // without the extension.
    temp_.Write("data/scenes.json",
                nlohmann::json{{"type", "ScenesData"}, {"LevelNumbers", levelNumbers}}.dump());
}

void FlowAssets::WriteScene(const std::string& name, const nlohmann::json& scene) const {
    temp_.Write("scenes/" + name + ".json", scene.dump(2));
}

FlowEngine::FlowEngine(const std::string& dataDir, const std::string& assetsDir)
    : GameTestEngine(ServicesIn(dataDir), assetsDir), dataDir_(dataDir) {
    // The data folder is the one the services got, and the 1 goes with the profile-1.json that
    // SavedGlobals reads. EXPECT is used because the ASSERT macros return from the function, which
    // a constructor does not allow.
    EXPECT_TRUE(toolkit::Install(Engine(), {dataDir, 1}));
    sdk::analytics::AnalyticsOptions options;
    options.SetEnvironment("production");
    sdk::analytics::AnalyticsSetup::Initialize(options);
}

// The condition is tested before each frame and once more after the last. If it already holds, no
// frame runs; with maxFrames 3 there are at most three frames and four tests.
bool FlowEngine::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done())
            return true;
        RunFrames(1);
    }
    return done();
}

void FlowEngine::Open(const std::string& scene) {
    // LoadScene only leaves a load pending, and ApplyPendingLoad carries it out at once, so the
    // scene is there without running a frame.
    engine::Status status = Engine().Scenes().LoadScene(scene);
    EXPECT_TRUE(status) << status.Message();
    Engine().Scenes().ApplyPendingLoad();
}

// Looks the manager up by name on each call, so after a reload the caller gets the one of the
// current scene, or null if the scene has none.
game::LevelManager* FlowEngine::Level() {
    engine::Object* object = World().Find("LevelManager");
    return object ? object->GetComponent<game::LevelManager>() : nullptr;
}

std::vector<nlohmann::ordered_json> FlowEngine::AnalyticsEvents(const std::string& name) {
    // Waits for the analytics work to finish before the file is read, or the latest events could
    // still be missing from it.
    Services().Analytics().WaitIdle();
    std::vector<nlohmann::ordered_json> events;
    std::istringstream lines(test::FileText(Services().Analytics().EventFilePath()));
    for (std::string line; std::getline(lines, line);) {
        // The file holds one JSON value per line. With exceptions off, a line that does not parse
        // becomes a discarded value, which is no object and is skipped.
        nlohmann::ordered_json event = nlohmann::ordered_json::parse(line, nullptr, false);
        if (event.is_object() && event.value("event", "") == name)
            events.push_back(std::move(event));
    }
    return events;
}

// Gives JSON null both when no profile has been saved and when the profile has no "globals", so a
// test can check is_null for either.
nlohmann::json FlowEngine::SavedGlobals() const {
    fs::path file = fs::path(dataDir_) / "profile-1.json";
    if (!fs::exists(file))
        return nullptr;
    return nlohmann::json::parse(test::FileText(file)).value("globals", nlohmann::json());
}

int FlowEngine::ErrorsContaining(const std::string& text) {
    int count = 0;
    for (const std::string& line : Log().ErrorLines())
        count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

// A variable that is missing or not a number gives NaN. NaN equals nothing, not even itself, so a
// comparison in a test fails instead of passing by chance on a 0.
float FlowEngine::Number(const std::string& name) const {
    auto value = toolkit::GlobalVariables::Require().Get(name);
    auto number = value ? value->AsNumber() : std::nullopt;
    return number.value_or(std::numeric_limits<float>::quiet_NaN());
}

namespace level {

nlohmann::json Manager() {
    // The outer braces of "components" make an array and the next pair makes the single object in
    // it; a component list stays an array even with one entry.
    return {{"name", "LevelManager"},
            {"components", {{{"type", "LevelManager"}, {"scenesData", "data/scenes"}}}}};
}

nlohmann::json Character(const std::string& name, const glm::vec3& feet) {
    return {{"template", "templates/player"},
            {"name", name},
            {"position", Vec(feet)},
            {"rotation", {0, 90, 0}}};
}

// The box is 1 high and its centre lies half a unit below the wanted surface: with top 0 it
// reaches from y -1 to 0, and its width of 60 covers x -30 to 30.
nlohmann::json Floor(float top) {
    return {{"name", "Floor"},
            {"layer", "Geometry"},
            {"position", {0, top - 0.5f, 0}},
            {"components", {{{"type", "BoxCollider"}, {"size", {60, 1, 4}}}}}};
}

// The position is the gate's foot. The trigger's centre is raised by 1.1, half its height of 2.2,
// so its lower edge is level with the feet.
nlohmann::json Gate(const glm::vec3& feet) {
    return {{"name", "Gate"},
            {"layer", "Trigger"},
            {"position", Vec(feet)},
            {"components",
             {{{"type", "BoxCollider"},
               {"isTrigger", true},
               {"center", {0, 1.1, 0}},
               {"size", {1.3, 2.2, 1}}},
              {{"type", "Gate"}}}}};
}

// With the centre at z -10 and a depth of 50, the trigger reaches from z -35 to 15, so it also
// covers much of the space behind the play plane.
nlohmann::json ResetPlane(float y) {
    return Trigger("ResetPlane", "ResetPlane", {0, y, -10}, {80, 1, 50});
}

nlohmann::json SkyPlane(float y) {
    return Trigger("PlaneSky", "PlaneSky", {0, y, 0}, {80, 1, 10});
}

nlohmann::json Camera(const glm::vec3& position) {
    return {{"name", "Main Camera"},
            {"tag", "MainCamera"},
            {"position", Vec(position)},
            {"components", {{{"type", "Camera"}, {"fieldOfView", 30}}}}};
}

nlohmann::json Interface() {
    // A click calls the named function on the ButtonCallback of the object "UI", so the root below
    // must keep that name and that component.
    auto button = [](const std::string& name, const std::string& anchor, const std::string& call) {
        return nlohmann::json{
            {"name", name},
            {"components",
             {{{"type", "ScreenButton"}, {"anchor", anchor}},
              {{"type", "ScreenButtonInput"},
               {"onClick", {{"object", "UI"}, {"component", "ButtonCallback"}, {"call", call}}}}}}};
    };
    return {{"name", "UI"},
            {"components", {{{"type", "ButtonCallback"}}}},
            {"children",
             {button("ListButton", "topLeft", "OnClickList"),
              button("RetryButton", "topRight", "OnClickRetry")}}};
}

nlohmann::json Box(const std::string& name, const glm::vec3& center) {
    return {{"template", "templates/box"}, {"name", name}, {"position", Vec(center)}};
}

// The list is taken by value so it can be moved into the scene; an empty list gives a valid scene
// with no objects.
nlohmann::json Scene(std::vector<nlohmann::json> objects) {
    return {{"objects", std::move(objects)}};
}

}  // namespace level

}  // namespace test
