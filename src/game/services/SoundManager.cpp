#include "game/services/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace game {

SoundManager* SoundManager::instance() {
    if (!engine::Engine::Exists())
        return nullptr;
    return engine::Engine::Get().GetWorld().Singleton<SoundManager>();
}

void SoundManager::Awake() {
    // A later copy is on its way out with its whole object; the first manager keeps playing.
    if (!GetObject().GetWorld().ClaimSingleton(*this))
        return;
    if (!audioSource)
        audioSource = GetObject().GetComponent<engine::AudioSource>();
}

void SoundManager::playSE(SoundIndex soundIndex) {
    auto slot = static_cast<size_t>(soundIndex);
    if (slot >= sounds.size() || !sounds[slot] || !audioSource)
        return;
    audioSource->PlayOneShot(sounds[slot]);
}

}  // namespace game
