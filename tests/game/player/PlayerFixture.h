#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Project.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/player/MyPlayerCharacter.h"
#include "game/player/ParticleEmitter.h"
#include "game/support/GameTestEngine.h"

namespace test {

// A headless game engine with builders for the pieces of a level that the player character
// meets: static blocks of level geometry, movable boxes as levels carry them, and characters as
// levels place them (a 1.8-tall capsule of radius 0.35 with its feet at the object's origin, the
// dash effects, the player character).
class PlayerFixture : public ::testing::Test {
protected:
    static constexpr float kRadius = 0.35f;
    static constexpr float kHeight = 1.8f;
    // What one dash step covers at 60 frames per second.
    static constexpr float kDashStep = game::MyPlayerCharacter::dashVelocity / 60.0f;

    // A static block of level geometry centred at `center`, turned by Euler angles in degrees;
    // by default a wide floor whose top face is at y = 0.
    engine::Object& Block(const glm::vec3& center = {0.0f, -0.5f, 0.0f},
                          const glm::vec3& size = {60.0f, 1.0f, 4.0f},
                          const std::string& name = "Floor",
                          const glm::vec3& rotation = glm::vec3(0.0f)) {
        engine::Object& block = engine.CreateObject(name);
        block.SetLayer(Layer("Geometry"));
        block.GetTransform().SetPositionAndRotation(center, engine::EulerToQuat(rotation));
        block.AddComponent<engine::BoxCollider>().size = size;
        return block;
    }

    // A movable box as levels carry them: tag and layer "Box", a dynamic body that keeps to the
    // level's plane and never tilts.
    engine::Object& Box(const glm::vec3& center, const glm::vec3& size = glm::vec3(1.0f),
                        const std::string& name = "Box") {
        engine::Object& box = engine.CreateObject(name);
        box.SetTag("Box");
        box.SetLayer(Layer("Box"));
        box.GetTransform().SetPosition(center);
        box.AddComponent<engine::BoxCollider>().size = size;
        engine::RigidBody& body = box.AddComponent<engine::RigidBody>();
        body.lockPosition = {false, false, true};
        body.lockRotation = {true, true, true};
        return box;
    }

    // A player character with its feet at `feet`, carrying the shipped dash effects.
    game::MyPlayerCharacter& Character(const glm::vec3& feet, const std::string& name = "Player") {
        engine::Object& object = engine.CreateObject(name);
        object.SetTag("Player");
        object.SetLayer(Layer("Player"));
        object.GetTransform().SetPosition(feet);
        engine::CharacterController& controller =
            object.AddComponent<engine::CharacterController>();
        controller.radius = kRadius;
        controller.height = kHeight;
        controller.center = {0.0f, kHeight / 2.0f, 0.0f};
        game::ParticleEmitter& emitter = object.AddComponent<game::ParticleEmitter>();
        emitter.dashParticle = engine.Engine().Assets().LoadTemplate("templates/effects/dash");
        emitter.dashJumpParticle =
            engine.Engine().Assets().LoadTemplate("templates/effects/dash_jump");
        return object.AddComponent<game::MyPlayerCharacter>();
    }

    // A character that has settled on the ground at `feet`.
    game::MyPlayerCharacter& StandingCharacter(const glm::vec3& feet = glm::vec3(0.0f),
                                               const std::string& name = "Player") {
        game::MyPlayerCharacter& character = Character(feet + glm::vec3(0.0f, 0.01f, 0.0f), name);
        engine.RunFrames(10);
        EXPECT_TRUE(character.IsGrounded()) << name << " should stand on the ground";
        return character;
    }

    // Empties the world (a scene load), for the next case of a table.
    void ClearScene() { ASSERT_TRUE(engine.LoadScene(R"({"objects": []})")); }

    int Layer(const std::string& name) {
        std::optional<int> layer = engine.Engine().GetProject().LayerIndex(name);
        EXPECT_TRUE(layer.has_value()) << "no layer " << name;
        return layer.value_or(0);
    }

    static glm::vec3 Position(const engine::Component& component) {
        return component.GetTransform().Position();
    }

    GameTestEngine engine;
};

}  // namespace test
