#include "engine/audio/Audio.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Enough for a burst of taps; PlayOneShot doubles it when they are all busy.
constexpr int kInitialChannels = 16;
constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;
// About 23 ms at 44.1 kHz: short enough that a tap and its sound feel like one.
constexpr int kBufferFrames = 1024;

std::string AssetPathOf(const std::string& file, const std::string& assetsDir) {
    namespace fs = std::filesystem;
    fs::path relative = fs::path(file).lexically_relative(assetsDir);
    if (relative.empty() || *relative.begin() == "..")
        relative = fs::path(file);
    return relative.replace_extension().generic_string();
}

}  // namespace

Audio::Audio(AssetDatabase& assets, bool openDevice) : assets_(assets) {
    assets.RegisterLoader<AudioClip>(
        ".wav", [&assets](const std::string& file, std::string& error) {
            return AudioClip::LoadWav(file, AssetPathOf(file, assets.AssetsDir()),
                                      assets.DisplayPath(file), error);
        });
    if (openDevice)
        (void)OpenDevice();
}

Audio::~Audio() {
    CloseDevice();
}

bool Audio::OpenDevice() {
    if (deviceOpen_)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("audio: no sound device (") + SDL_GetError() + "); playing silent");
        return false;
    }
    if (Mix_OpenAudio(kOutputRate, AUDIO_S16SYS, kOutputChannels, kBufferFrames) != 0) {
        Log::Error(std::string("audio: cannot open the sound device (") + Mix_GetError() +
                   "); playing silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kInitialChannels);
    const char* driver = SDL_GetCurrentAudioDriver();
    dummyDevice_ = driver && std::strcmp(driver, "dummy") == 0;
    deviceOpen_ = true;
    return true;
}

void Audio::CloseDevice() {
    if (!deviceOpen_)
        return;
    Mix_HaltChannel(-1);
    for (auto& [key, entry] : chunks_)
        if (entry.chunk)
            Mix_FreeChunk(entry.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen_ = false;
    dummyDevice_ = false;
}

void Audio::SetPaused(bool paused) {
    if (!deviceOpen_)
        return;
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

int Audio::ChannelCount() const {
    return deviceOpen_ ? Mix_AllocateChannels(-1) : 0;
}

int Audio::PlayingCount() const {
    return deviceOpen_ ? Mix_Playing(-1) : 0;
}

std::shared_ptr<AudioClip> Audio::LoadClip(const std::string& assetPath) {
    std::string error;
    std::shared_ptr<AudioClip> clip = assets_.LoadFile<AudioClip>(assetPath, &error);
    if (!clip && std::find(reportedMissing_.begin(), reportedMissing_.end(), assetPath) ==
                     reportedMissing_.end()) {
        reportedMissing_.push_back(assetPath);
        Log::Error(error + "; it stays silent");
    }
    return clip;
}

Mix_Chunk* Audio::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    auto found = chunks_.find(clip.get());
    if (found != chunks_.end())
        return found->second.chunk;
    const std::vector<uint8_t>& bytes = clip->WavBytes();
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
    if (!chunk)
        Log::Error("audio: \"" + clip->AssetPath() + "\" cannot be mixed (" + Mix_GetError() +
                   "); it stays silent");
    // Kept even when null, so a clip the mixer refuses is reported once.
    chunks_[clip.get()] = {clip, chunk};
    return chunk;
}

void Audio::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) {
    if (!clip)
        return;
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (Recording())
        playbacks_.push_back(
            {clip->AssetPath(), Time::Now(), Time::FrameCount(), volume, clip->Length()});
    if (!deviceOpen_)
        return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk)
        return;
    int channels = Mix_AllocateChannels(-1);
    int channel = 0;
    while (channel < channels && Mix_Playing(channel))
        ++channel;
    // Every channel busy: grow rather than cut a sound off.
    if (channel == channels)
        Mix_AllocateChannels(std::max(channels * 2, 1));
    Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
    if (Mix_PlayChannel(channel, chunk, 0) < 0)
        Log::Error("audio: \"" + clip->AssetPath() + "\" cannot be played (" + Mix_GetError() +
                   ")");
}

}  // namespace engine
