#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class CharacterController;
class Object;
}  // namespace engine

namespace game {

// A trigger volume at a player character's feet. Standing on a collider tagged "Box" or
// "Platform" makes the character (`playerTransform`) a child of that object, so that it rides
// along; leaving such a collider puts it back at the top level of the scene, even when it has
// meanwhile become the child of another one (the event that comes last decides the parent).
// Stepping off a moving platform in the air moves the character once by the platform's last
// per-step displacement. Logs "PlayerFootTrigger: OnTriggerEnter <object>" for boxes and
// platforms, and "PlayerFootTrigger: OnTriggerExit <object>" for every collider that leaves.
// The volume's shape is level data: thinner than the capsule, reaching just below the feet.
// Main thread only.
class PlayerFootTrigger : public engine::Component {
public:
    static constexpr std::string_view kBox = "Box";
    static constexpr std::string_view kPlatform = "Platform";

    // The player character's root object; authored and required.
    engine::Ref<engine::Object> playerTransform;
    // The character's controller; authored and required.
    engine::Ref<engine::CharacterController> character;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    static bool Rides(const engine::Object& object);
};

}  // namespace game
