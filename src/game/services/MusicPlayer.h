#pragma once

#include <memory>

#include "engine/scene/Component.h"

namespace engine {
class AudioClip;
}

namespace game {

// The background music: loops `music` from the moment its object starts, through every scene
// load, under the effects (the audio's music bus, which GameSettings sets and which ducks while
// effects sound). One player lives for the whole run: the first one created wins and later copies
// remove their own object. Main thread only.
class MusicPlayer : public engine::Component {
public:
    // The loop; authored. Null plays nothing.
    std::shared_ptr<engine::AudioClip> music;
    // Its own loudness under the music bus, 0..1; authored.
    float volume = 1.0f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool claimed_ = false;
};

}  // namespace game
