/*
 * Maps the keys of a character state's data file onto its members; the pose itself is worked out
 * by the model rig that reads them.
 */
#include "toolkit/animation/CharacterState.h"

#include "engine/assets/TypeBuilder.h"

namespace toolkit {

void CharacterState::Register(engine::ComponentRegistry& registry) {
    registry.AddAsset<CharacterState>("CharacterState", [](auto& type) {
        // Data files refer to these strings, so a renamed key no longer matches files already
        // written.
        type.Field("crouch", &CharacterState::crouch)
            .Field("height", &CharacterState::height)
            .Field("lean", &CharacterState::lean)
            .Field("armsForward", &CharacterState::armsForward)
            .Field("armsOut", &CharacterState::armsOut)
            .Field("headTilt", &CharacterState::headTilt)
            .Field("sway", &CharacterState::sway)
            .Field("cycleSeconds", &CharacterState::cycleSeconds)
            .Field("walkScale", &CharacterState::walkScale);
    });
}

}  // namespace toolkit
