#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

namespace game {

class TriggerObject;

// Lets player characters ride a box: while a character is inside the relay volume on top of the
// box (`playerTrigger`), it is a child of the box in the scene graph and moves with it; leaving
// the volume puts it back at the top level of the scene, whatever its parent is then. Wires the
// relay at start (tag "Player", both callbacks). Needs an object named "Geometry" in the scene;
// without it, or without its relay, the box carries nobody and the fault is logged once.
// Main thread only.
class BoxTriggerHandler : public engine::Component {
public:
    static constexpr std::string_view kPlayer = "Player";
    static constexpr std::string_view kBox = "Box";

    // The relay volume on top of the box; authored and required.
    engine::Ref<TriggerObject> playerTrigger;
    // The level's "Geometry" object, found at start (empty when the scene has none).
    engine::Ref<engine::Object> geometry;

    void Start() override;

private:
    void OnTriggerPlayerEnterCallback(engine::Transform& other);
    void OnTriggerPlayerExitCallback(engine::Transform& other);
};

}  // namespace game
