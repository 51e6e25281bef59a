#pragma once

#include <glm/glm.hpp>

#include "engine/assets/TemplateRef.h"
#include "engine/scene/Ref.h"
#include "game/controls/ButtonObjectBase.h"

namespace engine {
class CharacterController;
class RigidBody;
}  // namespace engine

namespace game {

// The switch box: a box (box collider and rigid body on its own object) that trades places with
// a player character when tapped. The character goes where the box stood; the box goes where the
// character stood, unless a no-entry box of the level claims that point, which then decides the
// box's place and whether it freezes there (kinematic). A puff marks the character's new place.
// The glow, sound and command are the base button's. World units and seconds. Main thread only.
class ButtonObjectSwitch : public ButtonObjectBase {
public:
    // How far below the box's half height the character's feet go, world units.
    static constexpr float footHeight = 0.1f;
    // Seconds the puff lives.
    static constexpr float particleDuration = 2.0f;

    // The controller of the character the box trades places with; authored, required.
    engine::Ref<engine::CharacterController> player;
    // From the character's feet to the box's centre: (0, half the box's height - footHeight, 0);
    // worked out at start.
    glm::vec3 positionOffset{0.0f};
    // The puff made where the character arrives; authored (none: no puff).
    engine::TemplateRef particle;
    // The rigid body on the switch's own object; found at start.
    engine::Ref<engine::RigidBody> rigidbodyBox;

    ~ButtonObjectSwitch() override = default;

    // The base start, then the rigid body and the offset from the box collider.
    void Start() override;

protected:
    // The base behaviour; then, on press, the swap.
    void DidChangePressed(bool bPressed) override;

private:
    void CreateParticle(const glm::vec3& position);
};

}  // namespace game
