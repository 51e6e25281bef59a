/*
 * Plays a clip once through the audio subsystem at a volume clamped to 0..1, and completes at once
 * even when nothing can play.
 */
#include "toolkit/scripting/ActionPlaySound.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/runtime/Engine.h"

namespace toolkit {

bool ActionPlaySound::RunInstant(const ActionContext& /*context*/) {
    if (!clip || !engine::Engine::Exists())
        return true;
    if (engine::Audio* audio = engine::Engine::Get().GetSubsystem<engine::Audio>())
        audio->PlayOneShot(clip, std::clamp(volume.Value(), 0.0f, 1.0f));
    return true;
}

}  // namespace toolkit
