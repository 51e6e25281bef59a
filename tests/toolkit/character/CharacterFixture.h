#pragma once

#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Object.h"
#include "support/TestEngine.h"
#include "toolkit/character/Character.h"
#include "toolkit/character/CharacterComponents.h"

namespace test {

// A headless engine with the character types registered, and builders for a floor and for
// characters standing on the engine's capsule controller (1.8 tall, feet at the object's origin).
class CharacterFixture : public ::testing::Test {
protected:
    CharacterFixture() { toolkit::RegisterCharacterComponents(engine.Registry()); }

    // A static box; by default a wide floor whose top face is at y = 0.
    engine::Object& Floor(const glm::vec3& center = {0.0f, -0.5f, 0.0f},
                          const glm::vec3& size = {40.0f, 1.0f, 40.0f}) {
        engine::Object& floor = engine.CreateObject("Floor");
        floor.GetTransform().SetPosition(center);
        floor.AddComponent<engine::BoxCollider>().size = size;
        return floor;
    }

    // A character of type T with its feet at `feet`, its controller beside it.
    template <class T = toolkit::Character>
    T& Hero(const glm::vec3& feet, const std::string& name = "Hero") {
        engine::Object& hero = engine.CreateObject(name);
        hero.GetTransform().SetPosition(feet);
        engine::CharacterController& controller = hero.AddComponent<engine::CharacterController>();
        controller.height = 1.8f;
        controller.center = {0.0f, 0.9f, 0.0f};
        return hero.AddComponent<T>();
    }

    // A character standing on the floor (settled for a few frames).
    template <class T = toolkit::Character>
    T& StandingHero(const glm::vec3& at = {0.0f, 0.0f, 0.0f}, const std::string& name = "Hero") {
        T& hero = Hero<T>(at + glm::vec3(0.0f, 0.03f, 0.0f), name);
        engine.RunFrames(20);
        EXPECT_TRUE(hero.IsGrounded()) << name << " should stand on the floor";
        return hero;
    }

    static glm::vec3 Position(const toolkit::Character& character) {
        return character.GetTransform().Position();
    }
    static float HorizontalDistance(const glm::vec3& a, const glm::vec3& b) {
        return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
    }

    TestEngine engine;
};

}  // namespace test
