#pragma once

#include "engine/scene/Ref.h"
#include "game/camera/FollowCamera.h"

namespace engine {
class Object;
}  // namespace engine

namespace game {

// The follow camera of one target object: each frame the camera object frames the target's world
// position (FollowCamera says how). A missing or destroyed target leaves the camera where it is.
// On the camera object; main thread only.
class CameraMovement : public FollowCamera {
public:
    // The object followed; authored, not owned, may be empty.
    engine::Ref<engine::Object> target;

    void Start() override;
    void LateUpdate() override;
};

}  // namespace game
