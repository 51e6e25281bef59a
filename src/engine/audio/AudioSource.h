#pragma once

#include <memory>

#include "engine/scene/Component.h"

namespace engine {

class AudioClip;

// A sound emitter on an object: plays clips once through the Audio subsystem, each on top of
// the others. The game has no positional sound, so where the object stands does not matter.
// Plays nothing while inactive or disabled. Main thread only.
class AudioSource : public Component {
public:
    // Loudness of everything this source plays, 0..1.
    float volume = 1.0f;
    // The clip Play() starts; may be null.
    std::shared_ptr<AudioClip> clip;

    // Starts `oneShot` once at volume * volumeScale; null plays nothing.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    // Starts `clip` once.
    void Play() { PlayOneShot(clip); }
};

}  // namespace engine
