/*
 * Forwards a source's one-shots to the Audio subsystem at the combined volume, dropping the
 * request silently when clip, engine or subsystem is absent.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace engine {

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !IsActiveAndEnabled() || !Engine::Exists())
        return;
    if (Audio* audio = Engine::Get().GetSubsystem<Audio>())
        audio->PlayOneShot(oneShot, volume * volumeScale);
}

}  // namespace engine
