#pragma once

#include "engine/scene/Ref.h"
#include "game/camera/FollowCamera.h"

namespace game {

class LevelManager;

// The group camera: each frame the camera object frames the mean world position of the level's
// roster (LevelManager::players, read as it stands that frame, in roster order; FollowCamera says
// how it frames). An empty roster leaves the camera where it is. On the camera object; main
// thread only.
class CameraMovementMultiplayer : public FollowCamera {
public:
    // The level whose roster is followed; authored, not owned. Left empty, the LevelManager of
    // the object named "LevelManager" is taken at start.
    engine::Ref<LevelManager> level;

    void Start() override;
    void LateUpdate() override;
};

}  // namespace game
