/*
 * Claims the singleton in Awake, before Start, so only the claimed player starts its clip or stops
 * it on destruction.
 */
#include "game/services/MusicPlayer.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace game {
namespace {

engine::Audio* RunningAudio() {
    return engine::Engine::Exists() ? engine::Engine::Get().GetSubsystem<engine::Audio>() : nullptr;
}

}  // namespace

void MusicPlayer::Awake() {
    claimed_ = GetObject().GetWorld().ClaimSingleton(*this);
}

void MusicPlayer::Start() {
    if (engine::Audio* audio = RunningAudio(); audio && claimed_)
        audio->PlayMusic(music, volume);
}

void MusicPlayer::OnDestroy() {
    engine::Audio* audio = RunningAudio();
    // Music that something else has started since is left playing, because the audio's current
    // clip then differs from this one.
    if (audio && claimed_ && music && audio->Music() == music)
        audio->StopMusic();
}

}  // namespace game
