/*
 * Swaps a box and a character on each press, using an offset that Start derives from the box
 * collider. The press runs the base behaviour first, then reads both positions, asks the manager
 * where the box may go, and moves the character before the box. A release, or a switch without a
 * player, ends after the base behaviour.
 */
#include "game/controls/ButtonObjectSwitch.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/Instantiate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/commands/MovementManager.h"

namespace game {

void ButtonObjectSwitch::Start() {
    ButtonObjectBase::Start();
    rigidbodyBox.Reset(GetObject().GetComponent<engine::RigidBody>());
    float height = 0.0f;
    if (auto* box = GetObject().GetComponent<engine::BoxCollider>()) {
        height = box->size.y;
    } else {
        ReportField("positionOffset",
                    "cannot be worked out: the switch has no BoxCollider on its "
                    "own object");
    }
    // A box 1 unit high gives 0.5 - 0.1 = 0.4. With the character at y 0 and the box at y 0.5, the
    // box goes to 0.4 and the character to 0.1.
    positionOffset = glm::vec3(0.0f, height * 0.5f - footHeight, 0.0f);
    if (!player)
        ReportField("player", "is not set; the switch swaps with nobody");
}

void ButtonObjectSwitch::DidChangePressed(bool bPressed) {
    ButtonObjectBase::DidChangePressed(bPressed);
    engine::CharacterController* controller = player.Get();
    if (!bPressed || !controller)
        return;
    engine::Transform& character = controller->GetTransform();
    const glm::vec3 playerPosition = character.Position();
    // Both places are read before anything moves; read later, one would already be the other's new
    // place.
    const glm::vec3 switchPosition = GetTransform().Position();

    bool becomeKinematic = false;
    glm::vec3 boxPosition = playerPosition + positionOffset;
    if (MovementManager* manager = movement.Get())
        boxPosition = manager->ModifiedSwitchBoxPosition(boxPosition, becomeKinematic);
    // Written on every swap, so a box frozen by an earlier one is freed when becomeKinematic stays
    // false.
    if (engine::RigidBody* body = rigidbodyBox.Get())
        body->isKinematic = becomeKinematic;

    // Off while it jumps, so the controller is put down at its new place instead of sweeping
    // there through the box.
    const glm::vec3 arrival = switchPosition - positionOffset;
    controller->SetEnabled(false);
    character.SetPosition(arrival);
    controller->SetEnabled(true);
    GetTransform().SetPosition(boxPosition);
    CreateParticle(arrival);
}

void ButtonObjectSwitch::CreateParticle(const glm::vec3& position) {
    if (!particle)
        return;
    // The identity rotation, w first.
    if (engine::Object* puff = engine::Instantiate(particle, position, glm::quat(1, 0, 0, 0)))
        GetObject().GetWorld().Destroy(*puff, particleDuration);
}

}  // namespace game
