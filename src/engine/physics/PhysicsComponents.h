#pragma once

namespace engine {

class ComponentRegistry;

// Registers the physics components (BoxCollider, SphereCollider, CapsuleCollider, RigidBody,
// CharacterController) and their field tables so that scene files can name them.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
