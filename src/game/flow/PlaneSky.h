#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
}

namespace game {

class LevelManager;
class MyPlayerCharacter;

// The trigger volume above a level (on the same object). A player character that reaches it is
// out of play: it leaves the roster, its dash ends, and it is dropped back from above the main
// camera, turned to face the viewer, to fall onto the reset plane. Main thread (trigger notices
// come during the physics step).
class PlaneSky : public engine::Component {
public:
    // Where a character is dropped, relative to the main camera's position, world units.
    static constexpr float kDropHeight = 5.0f;
    static constexpr float kDropDepth = 2.0f;

    // The level's manager; authored.
    engine::Ref<LevelManager> level;

    void OnTriggerEnter(engine::Collider& other) override;

private:
    void DropPlayerFromTheSky(MyPlayerCharacter& player);
};

}  // namespace game
