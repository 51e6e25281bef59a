#pragma once

namespace engine {

class ComponentRegistry;

// Registers the audio components (AudioSource) so scene files can name them.
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
