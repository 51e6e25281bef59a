/*
 * Forwards one-shots to the Audio subsystem at the source's volume times the scale (0.5 and 0.5
 * give 0.25), doing nothing when no engine context exists.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/EngineContext.h"

namespace engine {

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !IsActiveAndEnabled() || !EngineContext::Exists())
        return;
    if (Audio* audio = EngineContext::Get().GetSubsystem<Audio>())
        audio->PlayOneShot(oneShot, volume * volumeScale);
}

}  // namespace engine
