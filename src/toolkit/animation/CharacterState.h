#pragma once

#include "engine/assets/DataAsset.h"

namespace engine {
class ComponentRegistry;
}

namespace toolkit {

// A pose that a CharacterAnimator layer blends a character's model into: a data asset
// ({"type": "CharacterState", ...} under assets/data/states/), loaded once and shared, so the
// game can compare the state on a layer with the asset it set. Every field is optional; the
// defaults leave the model as it stands. Angles in degrees, lengths in world units.
// Each model reaches the pose in its own way (a boy, a grandmother and a dog crouch differently);
// see CharacterModel.
class CharacterState : public engine::DataAsset {
public:
    // How far the knees bend, 0 (straight) to 1 (the model's deepest bend).
    float crouch = 0.0f;
    // When above 0: the knees bend at least so far that the top of the model comes down to this
    // height above the feet, world units (the crouch brings a person under a 1-unit ceiling).
    float height = 0.0f;
    // Forward lean of the upper body, degrees.
    float lean = 0.0f;
    // How far the arms come up in front, degrees (90 holds them level).
    float armsForward = 0.0f;
    // How far the arms turn about the body's forward axis, degrees, after armsForward: positive
    // swings hanging arms out to the sides, and so arms raised overhead in (a cheer's V with the
    // arms up is about -40).
    float armsOut = 0.0f;
    // Head tilt, degrees; positive looks down.
    float headTilt = 0.0f;
    // A slow side-to-side sway of the upper body while the state is held, degrees.
    float sway = 0.0f;
    // Seconds of one sway at playback speed 1.
    float cycleSeconds = 2.0f;
    // How much of the walk cycle still shows in this pose, 0..1 (a crouching walk is smaller).
    float walkScale = 1.0f;

    // Registers the "CharacterState" asset type and its fields.
    static void Register(engine::ComponentRegistry& registry);
};

}  // namespace toolkit
