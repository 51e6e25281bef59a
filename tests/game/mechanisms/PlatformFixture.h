#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "game/mechanisms/BoxTriggerHandler.h"
#include "game/mechanisms/MovingPlatform.h"
#include "game/mechanisms/MovingPlatformTriggerHandler.h"
#include "game/mechanisms/MovingPlatformTriggerHandler_rb.h"
#include "game/mechanisms/MovingPlatform_rb.h"
#include "game/mechanisms/TriggerObject.h"
#include "game/player/PlayerFixture.h"
#include "game/player/PlayerFootTrigger.h"

namespace test {

// The pieces of the levels with moving parts, built as levels build them: a "Geometry" object,
// platforms 0.5 thick with their relay volumes above them, boxes that riders can stand on, and
// characters with the foot sensor of the shipped template.
class PlatformFixture : public PlayerFixture {
protected:
    static constexpr float kThickness = 0.5f;

    engine::Object& Geometry() {
        if (engine::Object* found = engine.World().Find("Geometry"))
            return *found;
        return engine.CreateObject("Geometry");
    }

    // A relay volume with a trigger box, under `parent`.
    game::TriggerObject& Relay(engine::Object& parent, const std::string& name,
                               const glm::vec3& localCenter, const glm::vec3& size) {
        engine::Object& object = engine.CreateObject(name, &parent);
        object.SetLayer(Layer("Trigger"));
        object.GetTransform().SetLocalPosition(localCenter);
        engine::BoxCollider& volume = object.AddComponent<engine::BoxCollider>();
        volume.isTrigger = true;
        volume.size = size;
        return object.AddComponent<game::TriggerObject>();
    }

    // A platform `width` wide whose top is at `top`, centred on `x`, with the three relays of
    // MovingPlatformTriggerHandler: riders in a volume just above it, boxes the same. The volume
    // stops 0.5 short of each end, so that a character walking off leaves it while still on
    // the platform.
    template <class Platform = game::MovingPlatform>
    Platform& Platform_(game::MovingPlatform::MoveDirection axis, float min, float max,
                        const glm::vec3& position, float width = 3.0f,
                        const std::string& name = "Platform", bool withBox = true) {
        engine::Object& object = engine.CreateObject(name, &Geometry());
        object.SetTag("Platform");
        object.GetTransform().SetPosition(position);
        if (withBox)
            object.AddComponent<engine::BoxCollider>().size = {width, kThickness, 1.0f};
        Platform& platform = object.AddComponent<Platform>();
        platform.moveDirection = axis;
        platform.min = min;
        platform.max = max;
        platform.collidable = Mask({"Geometry", "Box"});
        auto& handler = object.AddComponent<game::MovingPlatformTriggerHandler>();
        const glm::vec3 above{0.0f, kThickness / 2 + 0.15f, 0.0f};
        const glm::vec3 volume{width - 1.0f, 0.3f, 1.0f};
        handler.playerTrigger = &Relay(object, "PlayerTrigger", above, volume);
        handler.boxTriggerIn = &Relay(object, "BoxTriggerIn", above, volume);
        handler.boxTriggerOut = &Relay(object, "BoxTriggerOut", above, volume);
        return platform;
    }

    // The same driven through a kinematic body, with its two relays.
    game::MovingPlatform_rb& RigidPlatform(game::MovingPlatform_rb::MoveDirection axis, float min,
                                           float max, const glm::vec3& position,
                                           float width = 3.0f) {
        engine::Object& object = engine.CreateObject("RigidPlatform", &Geometry());
        object.SetTag("Platform");
        object.GetTransform().SetPosition(position);
        object.AddComponent<engine::BoxCollider>().size = {width, kThickness, 1.0f};
        object.AddComponent<engine::RigidBody>().isKinematic = true;
        game::MovingPlatform_rb& platform = object.AddComponent<game::MovingPlatform_rb>();
        platform.moveDirection = axis;
        platform.min = min;
        platform.max = max;
        auto& handler = object.AddComponent<game::MovingPlatformTriggerHandler_rb>();
        const glm::vec3 above{0.0f, kThickness / 2 + 0.15f, 0.0f};
        const glm::vec3 volume{width - 1.0f, 0.3f, 1.0f};
        handler.playerTrigger = &Relay(object, "PlayerTrigger", above, volume);
        handler.boxTrigger = &Relay(object, "BoxTrigger", above, volume);
        return platform;
    }

    // A box that characters ride: its relay volume sits on its top.
    engine::Object& RidableBox(const glm::vec3& center, const std::string& name = "Box") {
        engine::Object& box = Box(center, glm::vec3(1.0f), name);
        box.GetTransform().SetParent(&Geometry().GetTransform());
        auto& handler = box.AddComponent<game::BoxTriggerHandler>();
        handler.playerTrigger = &Relay(box, "PlayerTrigger", {0, 0.65f, 0}, {0.8f, 0.3f, 0.8f});
        return box;
    }

    // A character with the shipped foot sensor (a thin volume at the feet).
    game::MyPlayerCharacter& Rider(const glm::vec3& feet, const std::string& name = "Player") {
        game::MyPlayerCharacter& character = Character(feet, name);
        engine::Object& sensor = engine.CreateObject("FootSensor", &character.GetObject());
        sensor.SetLayer(Layer("Trigger"));
        engine::BoxCollider& volume = sensor.AddComponent<engine::BoxCollider>();
        volume.isTrigger = true;
        volume.size = {0.4f, 0.12f, 0.4f};
        auto& foot = sensor.AddComponent<game::PlayerFootTrigger>();
        foot.playerTransform = &character.GetObject();
        foot.character = character.characterController;
        return character;
    }

    uint32_t Mask(const std::vector<std::string>& layers) {
        return engine.Engine().GetProject().LayerMask(layers);
    }

    // Runs until the next physics step has run (one frame or two at 60 frames per second).
    void RunStep() {
        const int64_t steps = engine.Engine().TimeState().fixedStepCount;
        while (engine.Engine().TimeState().fixedStepCount == steps)
            engine.RunFrames(1);
    }
    void RunSteps(int count) {
        for (int i = 0; i < count; ++i)
            RunStep();
    }
};

}  // namespace test
