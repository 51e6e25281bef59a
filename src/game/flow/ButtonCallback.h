#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class LevelManager;

// The handlers of a level's two screen buttons, bound in the scene file: back to the level list
// and retry. Each plays the interface click first. Main thread.
class ButtonCallback : public engine::Component {
public:
    // The level's manager; looked up at start (the scene object "LevelManager").
    engine::Ref<LevelManager> levelManager;

    // The list button: loads the level select.
    void OnClickList();
    // The retry button: restarts the level (one more retry, maybe an advert).
    void OnClickRetry();

    void Start() override;
};

}  // namespace game
