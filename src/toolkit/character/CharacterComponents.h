#pragma once

namespace engine {
class ComponentRegistry;
}

namespace toolkit {

// Registers every component and data asset of the toolkit's characters and their animation, so
// that scene and template files can name them: Character, PlayerCharacter, CharacterAnimator,
// CharacterModel, ModelPart and the CharacterState asset. Call it after the engine's own
// components are registered (character templates name CharacterController and MeshRenderer);
// calling it again does nothing.
void RegisterCharacterComponents(engine::ComponentRegistry& registry);

}  // namespace toolkit
