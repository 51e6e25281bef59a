/*
 * Adds the toolkit's character and animation types to the component registry in one call, with a
 * single type lookup guarding the whole sequence.
 */
#include "toolkit/character/CharacterComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "toolkit/animation/CharacterAnimator.h"
#include "toolkit/animation/CharacterModel.h"
#include "toolkit/animation/CharacterState.h"
#include "toolkit/animation/ModelPart.h"
#include "toolkit/character/Character.h"
#include "toolkit/character/NavigationMarker.h"
#include "toolkit/character/PlayerCharacter.h"

namespace toolkit {

void RegisterCharacterComponents(engine::ComponentRegistry& registry) {
    // Character is the first one registered, so finding it stands for the whole set; registering
    // it elsewhere beforehand would skip the rest.
    if (registry.FindType(typeid(Character)))
        return;
    Character::Register(registry);
    // After Character: it inherits Character's fields.
    PlayerCharacter::Register(registry);
    CharacterAnimator::Register(registry);
    CharacterModel::Register(registry);
    ModelPart::Register(registry);
    CharacterState::Register(registry);
    NavigationMarker::Register(registry);
}

}  // namespace toolkit
