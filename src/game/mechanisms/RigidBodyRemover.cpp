#include "game/mechanisms/RigidBodyRemover.h"

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace game {
namespace {

constexpr const char* kBox = "Box";

}  // namespace

void RigidBodyRemover::OnTriggerEnter(engine::Collider& other) {
    engine::Object& box = other.GetObject();
    if (!box.CompareTag(kBox))
        return;
    if (auto* body = box.GetComponent<engine::RigidBody>()) {
        // Removal waits for the end of the frame; disabling now keeps the box from falling on
        // through any physics step still due in this frame.
        body->SetEnabled(false);
        box.GetWorld().Destroy(*body);
    }
    engine::Transform& transform = box.GetTransform();
    glm::vec3 position = transform.Position();
    position.y = dstY;
    transform.SetPosition(position);
}

}  // namespace game
