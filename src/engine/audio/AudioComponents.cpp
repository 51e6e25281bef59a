/*
 * Binds the name "AudioSource" and its "volume" and "clip" fields to the component's members
 * through the registry's type builder.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.AddComponent<AudioSource>("AudioSource", [](auto& type) {
        type.Field("volume", &AudioSource::volume).Field("clip", &AudioSource::clip);
    });
}

}  // namespace engine
