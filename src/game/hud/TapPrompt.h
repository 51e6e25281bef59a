#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
class ScreenLabel;
}  // namespace engine

namespace game {

class MovementManager;

// The first minute's pointer: a ring that pulses around the control `target` on the screen, until
// the player's first tap on any control of the level.
// That tap is remembered in the profile (LevelHint's "HintsSeen", as `hintId`), so the pointer
// shows only to a player who has never tapped. With reduced motion the ring holds still. Follows
// the control wherever the camera shows it. Main thread only.
class TapPrompt : public engine::Component {
public:
    // How long one pulse of the ring takes, seconds.
    static constexpr float kPulseSeconds = 1.1f;

    // The control to point at; authored.
    engine::Ref<engine::Object> target;
    // The profile's name for the first tap; authored.
    std::string hintId = "first-tap";

    // Whether the ring is up.
    bool Showing() const { return showing_; }

    void Start() override;
    void LateUpdate() override;

private:
    void Build();
    void Hide();

    engine::Ref<MovementManager> movement_;
    engine::Ref<engine::ScreenLabel> ring_;
    float age_ = 0.0f;
    bool showing_ = false;
};

}  // namespace game
