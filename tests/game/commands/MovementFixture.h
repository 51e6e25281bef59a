#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/input/PointerAction.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/commands/MovementManager.h"
#include "game/player/MyPlayerCharacter.h"
#include "game/support/GameTestEngine.h"
#include "toolkit/Toolkit.h"

namespace test {

// Small levels built as the shipped ones are: a level manager and a movement manager (with the
// shipped crouch pose and bubbles), a "Geometry" object holding a wide floor whose top is at
// y = 0, standing characters tagged "Player" (a 1.8-tall capsule of radius 0.35 kept on the
// plane z = 0, feet at the origin, a trigger capsule on a child "Body"), and a main camera 20 units
// in front of the play plane. Pointer presses go through the engine's Input as a finger would.
class MovementFixture : public ::testing::Test {
public:
    // The prefix of every dispatch line in the log.
    static constexpr const char* kDispatchLine = "ButtonInputValueDidChange: inputValut = ";

    GameTestEngine engine;

    // The level manager reads and writes the toolkit's globals.
    MovementFixture() { EXPECT_TRUE(toolkit::Install(engine.Engine(), {engine.DataDir(), 1})); }

    // A character standing with its feet at `feet`.
    static nlohmann::json CharacterEntry(const std::string& name, const glm::vec3& feet) {
        return {{"name", name},
                {"tag", "Player"},
                {"layer", "Player"},
                {"position", {feet.x, feet.y + 0.02f, feet.z}},
                {"components",
                 {{{"type", "CharacterController"},
                   {"center", {0, 0.9, 0}},
                   {"height", 1.8},
                   {"radius", 0.35},
                   {"lockPosition", {false, false, true}}},
                  {{"type", "MyPlayerCharacter"}, {"runSpeed", 4}, {"jumpForce", 6}},
                  {{"type", "CharacterAnimator"}},
                  {{"type", "ParticleEmitter"}}}},
                {"children",
                 {{{"name", "Body"},
                   {"components",
                    {{{"type", "CapsuleCollider"},
                      {"isTrigger", true},
                      {"center", {0, 0.9, 0}},
                      {"height", 1.8},
                      {"radius", 0.35}}}}}}}};
    }

    // A static block of level geometry.
    static nlohmann::json BlockEntry(const std::string& name, const glm::vec3& center,
                                     const glm::vec3& size) {
        return {{"name", name},
                {"layer", "Geometry"},
                {"position", {center.x, center.y, center.z}},
                {"components", {{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}}}}};
    }

    // A movable box as levels carry them.
    static nlohmann::json BoxEntry(const std::string& name, const glm::vec3& center) {
        return {{"name", name},
                {"tag", "Box"},
                {"layer", "Box"},
                {"position", {center.x, center.y, center.z}},
                {"components",
                 {{{"type", "BoxCollider"}, {"size", {1, 1, 1}}},
                  {{"type", "RigidBody"},
                   {"lockPosition", {false, false, true}},
                   {"lockRotation", {true, true, true}}}}}};
    }

    // A control button of `type` at `position` (a path under the scene root in `path`), turned
    // by Euler angles `rotation`, with a collider to be tapped and a glowing child "Light".
    // `fields` are added to the button component.
    static nlohmann::json ButtonEntry(const std::string& name, const std::string& path,
                                      const std::string& type, const glm::vec3& position,
                                      const glm::vec3& rotation = glm::vec3(0.0f),
                                      nlohmann::json fields = nlohmann::json::object()) {
        nlohmann::json button = {{"type", type},
                                 {"movement", {{"object", "Movement"}}},
                                 {"buttonLight", {{"object", path + "/Light"}}}};
        button.update(fields);
        return {{"name", name},
                {"position", {position.x, position.y, position.z}},
                {"rotation", {rotation.x, rotation.y, rotation.z}},
                {"components", {button, {{"type", "BoxCollider"}, {"size", {0.8, 0.8, 0.8}}}}},
                {"children",
                 {{{"name", "Light"},
                   {"components",
                    {{{"type", "MeshRenderer"},
                      {"mesh", "sphere"},
                      {"material", "materials/button_glow"}}}}}}}};
    }

    // The game's sound-effect player with the five shipped effects.
    static nlohmann::json SoundEntry() {
        return {{"name", "SoundManager"},
                {"components",
                 {{{"type", "AudioSource"}},
                  {{"type", "SoundManager"},
                   {"audioSource", {{"object", "SoundManager"}, {"component", "AudioSource"}}},
                   {"sounds",
                    {"audio/ui_button", "audio/arrow_button", "audio/dash_button",
                     "audio/switch_button", "audio/rotation_button"}}}}}};
    }

    // Whether LoadLevel puts the wide floor under "Geometry".
    bool wideFloor = true;

    // Loads a level with the given characters, more children of "Geometry", and more objects at
    // the top level, then runs one frame so that everything has started.
    void LoadLevel(const std::vector<nlohmann::json>& characters,
                   const std::vector<nlohmann::json>& geometry = {},
                   const std::vector<nlohmann::json>& objects = {},
                   const glm::vec3& geometryRotation = glm::vec3(0.0f)) {
        nlohmann::json geometryChildren = nlohmann::json::array();
        if (wideFloor)
            geometryChildren.push_back(BlockEntry("Floor", {0, -0.5f, 0}, {60, 1, 4}));
        for (const nlohmann::json& entry : geometry)
            geometryChildren.push_back(entry);
        nlohmann::json scene = {
            {"objects",
             {{{"name", "Main Camera"},
               {"tag", "MainCamera"},
               {"position", {0, 2, -20}},
               {"components", {{{"type", "Camera"}, {"fieldOfView", 30}}}}},
              {{"name", "LevelManager"},
               {"components", {{{"type", "LevelManager"}, {"scenesData", "data/scenes"}}}}},
              {{"name", "Movement"},
               {"components",
                {{{"type", "MovementManager"},
                  {"level", {{"object", "LevelManager"}}},
                  {"crouchStateAsset", "data/states/crouch"},
                  {"spherePrefab", "templates/spherePrefab"},
                  {"sphereCrouchPrefab", "templates/sphereCrouchPrefab"}}}}},
              {{"name", "Geometry"},
               {"rotation", {geometryRotation.x, geometryRotation.y, geometryRotation.z}},
               {"children", geometryChildren}}}}};
        for (const nlohmann::json& entry : characters)
            scene["objects"].push_back(entry);
        for (const nlohmann::json& entry : objects)
            scene["objects"].push_back(entry);
        engine::Status status = engine.LoadScene(scene.dump(), "Level1");
        ASSERT_TRUE(status) << status.Message();
        engine.RunFrames(1);
    }

    // Runs until every character has settled on the floor.
    void Settle() { engine.RunFrames(30); }

    engine::Object& Find(const std::string& path) {
        engine::Object* object = engine.World().FindPath(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    game::MovementManager& Manager() {
        return *Find("Movement").GetComponent<game::MovementManager>();
    }
    game::MyPlayerCharacter& Character(const std::string& name) {
        return *Find(name).GetComponent<game::MyPlayerCharacter>();
    }
    engine::Transform& Geometry() { return Find("Geometry").GetTransform(); }

    // The dispatch lines logged so far.
    std::vector<std::string> DispatchLines() {
        std::vector<std::string> lines;
        for (const std::string& line : engine.Log().InfoLines())
            if (line.rfind(kDispatchLine, 0) == 0)
                lines.push_back(line);
        return lines;
    }
    // How many lines of either channel read exactly `text`.
    int CountLines(const std::string& text) {
        int count = 0;
        for (const std::string& line : engine.Log().AllLines())
            if (line == text)
                ++count;
        return count;
    }

    engine::Input& Input() { return *engine.Engine().GetSubsystem<engine::Input>(); }
    // Where an object appears on screen, pixels.
    glm::vec2 ScreenPointOf(const std::string& path) {
        glm::vec3 point =
            engine::Camera::Main()->WorldToScreenPoint(Find(path).GetTransform().Position());
        return {point.x, point.y};
    }
    // A finger goes down on the object and the frame that delivers it runs.
    void Press(const std::string& path, int pointerId = 1) {
        Input().Submit({engine::PointerAction::Kind::Down, pointerId, ScreenPointOf(path)});
        engine.RunFrames(1);
    }
    // The finger goes up where it went down and the frame that delivers it runs.
    void Release(const std::string& path, int pointerId = 1) {
        Input().Submit({engine::PointerAction::Kind::Up, pointerId, ScreenPointOf(path)});
        engine.RunFrames(1);
    }

    static glm::vec3 Feet(game::MyPlayerCharacter& character) {
        return character.GetTransform().Position();
    }
};

}  // namespace test
