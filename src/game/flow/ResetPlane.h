#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
}

namespace game {

class LevelManager;

// The trigger volume under a level (on the same object). A player character that falls into it
// leaves the roster and is destroyed, unless it is the last one, when the level restarts; a box
// that falls into it is destroyed. Main thread (trigger notices come during the physics step).
class ResetPlane : public engine::Component {
public:
    // The level's manager; authored.
    engine::Ref<LevelManager> level;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
