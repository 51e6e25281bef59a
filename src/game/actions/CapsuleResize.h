#pragma once

namespace engine {
class Object;
}

namespace game {

// Gives a character's capsule the height `height` (world units) with its bottom kept at the
// character's feet: the CharacterController on `character` and the first CapsuleCollider on it
// or below it take that height and the centre (0, height / 2, 0). Either may be missing; what
// is there is resized.
void ResizeCapsule(engine::Object& character, float height);

}  // namespace game
