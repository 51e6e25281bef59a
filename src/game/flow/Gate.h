#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
}

namespace game {

class LevelManager;

// The goal of a level: a trigger volume on the same object; an object tagged "Player" that
// enters it completes the level. Main thread (trigger notices come during the physics step).
class Gate : public engine::Component {
public:
    // The level's manager; looked up at start (the scene object "LevelManager").
    engine::Ref<LevelManager> level;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
