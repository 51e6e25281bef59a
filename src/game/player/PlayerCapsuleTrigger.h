#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class CharacterController;
}  // namespace engine

namespace game {

// A trigger volume on a player character that pushes the character sideways out of a box
// (tagged "Box") it has run into: when a box enters, the character moves along x, away from the
// box, by 1.5 times their horizontal overlap (bounding boxes' half widths minus the distance of
// the objects' x). A box exactly level with the character gives no direction and no push. Logs
// "OnTriggerEnter with Box". Main thread only.
class PlayerCapsuleTrigger : public engine::Component {
public:
    // How far, in overlaps, the push goes.
    static constexpr float kPushFactor = 1.5f;

    // The character's controller; authored and required.
    engine::Ref<engine::CharacterController> characterController;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
