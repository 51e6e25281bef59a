/*
 * Plays one-shot effects and one looping music clip through SDL_mixer, and keeps playback records
 * and music ducking going when no device is open. An effect passes from PlayOneShot through
 * ChunkFor, which decodes and caches it, to a channel found by FreeEffectsChannel. Each audible
 * effect also pushes effectsUntil_ forward; EndFrame compares that with game time to move duck_,
 * one of the factors in MusicGain. Bus changes are written to buses_ and then pushed onto the
 * channels already sounding.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include <SDL.h>
#include <SDL_mixer.h>
#include <nlohmann/json.hpp>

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
// The music loops on a channel of its own; effects take the others.
constexpr int kMusicChannel = 0;

int MixerVolume(float gain) {
    return static_cast<int>(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

int BusIndex(AudioBus bus) {
    return bus == AudioBus::Music ? 1 : 0;
}

// With assetsDir "assets", "assets/audio/ui_button.wav" becomes "audio/ui_button". A file outside
// that directory keeps its own path, less the extension.
std::string AssetPathOf(const std::string& file, const std::string& assetsDir) {
    namespace fs = std::filesystem;
    fs::path relative = fs::path(file).lexically_relative(assetsDir);
    if (relative.empty() || *relative.begin() == "..")
        relative = fs::path(file);
    return relative.replace_extension().generic_string();
}

}  // namespace

Audio::Audio(AssetDatabase& assets, bool openDevice) : assets_(assets) {
    // Registered whether or not a device opens, so silent runs still load clips and know their
    // lengths. The loader holds a reference to the database, not a copy.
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
    // A compressed clip's fact chunk says where it ends; without this the mixer would play the
    // padding of its last block, and the music loop would stutter at its seam.
    SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "truncate");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("audio: no sound device (") + SDL_GetError() + "); playing silent");
        return false;
    }
    if (Mix_OpenAudio(kOutputRate, AUDIO_S16SYS, kOutputChannels, kBufferFrames) != 0) {
        Log::Error(std::string("audio: cannot open the sound device (") + Mix_GetError() +
                   "); playing silent");
        // SDL counts subsystem starts, so the successful init above has to be paired with a quit
        // here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // One channel more than the effects need, because channel 0 belongs to the music.
    // channelVolumes_ is indexed by channel number and so has the same size.
    Mix_AllocateChannels(kInitialChannels + 1);
    Mix_ReserveChannels(1);
    channelVolumes_.assign(kInitialChannels + 1, 0.0f);
    const char* driver = SDL_GetCurrentAudioDriver();
    dummyDevice_ = driver && std::strcmp(driver, "dummy") == 0;
    deviceOpen_ = true;
    // Music chosen while no device was open, or kept across CloseDevice, starts from its beginning
    // here.
    if (music_)
        StartMusicChannel();
    return true;
}

void Audio::CloseDevice() {
    if (!deviceOpen_)
        return;
    // Channels stop before their chunks are freed, and the chunks are freed while the mixer is
    // still open. music_ is left alone so that OpenDevice can start it again.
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
    if (!deviceOpen_)
        return 0;
    // Passing -1 counts the sounding channels, music included, so the music is taken off again.
    return Mix_Playing(-1) - (Mix_Playing(kMusicChannel) ? 1 : 0);
}

std::shared_ptr<AudioClip> Audio::LoadClip(const std::string& assetPath) {
    std::string error;
    std::shared_ptr<AudioClip> clip = assets_.LoadFile<AudioClip>(assetPath, &error);
    // A failed path is tried again on each call; only the log message is held back after the first
    // time.
    if (!clip && std::find(reportedMissing_.begin(), reportedMissing_.end(), assetPath) ==
                     reportedMissing_.end()) {
        reportedMissing_.push_back(assetPath);
        Log::Error(error + "; it stays silent");
    }
    return clip;
}

// Needs an open device, since the mixer converts to the device's format while loading. Entries are
// keyed by the clip's address and also hold a reference to the clip, so the address cannot pass to
// another clip while its entry exists.
Mix_Chunk* Audio::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    auto found = chunks_.find(clip.get());
    if (found != chunks_.end())
        return found->second.chunk;
    const std::vector<uint8_t>& bytes = clip->WavBytes();
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes the mixer close the stream, even when loading fails.
    Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
    if (!chunk)
        Log::Error("audio: \"" + clip->AssetPath() + "\" cannot be mixed (" + Mix_GetError() +
                   "); it stays silent");
    // Kept even when null, so a clip the mixer refuses is reported once.
    chunks_[clip.get()] = {clip, chunk};
    return chunk;
}

int Audio::FreeEffectsChannel() {
    int channels = Mix_AllocateChannels(-1);
    int channel = kMusicChannel + 1;
    while (channel < channels && Mix_Playing(channel))
        ++channel;
    // Every channel busy: grow rather than cut a sound off.
    if (channel == channels) {
        // With 17 channels all busy the mixer grows to 34, and channel 17, the first new one, is
        // returned.
        Mix_AllocateChannels(std::max(channels * 2, 2));
        channelVolumes_.resize(static_cast<size_t>(Mix_AllocateChannels(-1)), 0.0f);
    }
    return channel;
}

void Audio::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) {
    if (!clip)
        return;
    volume = std::clamp(volume, 0.0f, 1.0f);
    const float heard = volume * BusGain(AudioBus::Effects);
    // Recorded before the silence check, so a muted effect still leaves a playback with volume 0.
    if (Recording())
        playbacks_.push_back(
            {clip->AssetPath(), Time::Now(), Time::FrameCount(), heard, clip->Length()});
    if (heard <= 0.0f)
        return;
    // The later end wins: a 2 s clip started at 10 s holds the duck until 12 s, even if a 0.1 s
    // clip starts at 11 s. This comes before the device check so that silent runs duck too.
    effectsUntil_ = std::max(effectsUntil_, Time::Now() + clip->Length());
    if (!deviceOpen_)
        return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk)
        return;
    int channel = FreeEffectsChannel();
    // Stored without the bus gain, so ApplyEffectsGain can multiply by a new gain without
    // compounding the old one.
    channelVolumes_[static_cast<size_t>(channel)] = volume;
    Mix_Volume(channel, MixerVolume(heard));
    if (Mix_PlayChannel(channel, chunk, 0) < 0)
        Log::Error("audio: \"" + clip->AssetPath() + "\" cannot be played (" + Mix_GetError() +
                   ")");
}

void Audio::SetBusVolume(AudioBus bus, float volume) {
    // std::clamp would let NaN through, so a volume that is not finite becomes 0.
    buses_[BusIndex(bus)].volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    bus == AudioBus::Music ? ApplyMusicGain() : ApplyEffectsGain();
}

float Audio::BusVolume(AudioBus bus) const {
    return buses_[BusIndex(bus)].volume;
}

void Audio::SetBusMuted(AudioBus bus, bool muted) {
    buses_[BusIndex(bus)].muted = muted;
    bus == AudioBus::Music ? ApplyMusicGain() : ApplyEffectsGain();
}

bool Audio::BusMuted(AudioBus bus) const {
    return buses_[BusIndex(bus)].muted;
}

float Audio::BusGain(AudioBus bus) const {
    const Bus& settings = buses_[BusIndex(bus)];
    return settings.muted ? 0.0f : settings.volume;
}

void Audio::ApplyEffectsGain() {
    if (!deviceOpen_)
        return;
    const float gain = BusGain(AudioBus::Effects);
    // Idle channels can be skipped because PlayOneShot sets a channel's volume before starting it.
    for (size_t channel = kMusicChannel + 1; channel < channelVolumes_.size(); ++channel)
        if (Mix_Playing(static_cast<int>(channel)))
            Mix_Volume(static_cast<int>(channel), MixerVolume(channelVolumes_[channel] * gain));
}

void Audio::PlayMusic(const std::shared_ptr<const AudioClip>& clip, float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // The same clip object takes on the new volume without restarting; null while nothing plays
    // also ends here.
    if (clip == music_) {
        ApplyMusicGain();
        return;
    }
    StopMusic();
    music_ = clip;
    if (music_ && deviceOpen_)
        StartMusicChannel();
}

// Callers make sure that music_ is set and the device is open. The loop count of -1 repeats the
// clip until the channel is halted.
void Audio::StartMusicChannel() {
    Mix_Chunk* chunk = ChunkFor(music_);
    if (!chunk)
        return;
    Mix_Volume(kMusicChannel, MixerVolume(MusicGain()));
    if (Mix_PlayChannel(kMusicChannel, chunk, -1) < 0)
        Log::Error("audio: the music \"" + music_->AssetPath() + "\" cannot be played (" +
                   Mix_GetError() + ")");
}

void Audio::StopMusic() {
    if (deviceOpen_)
        Mix_HaltChannel(kMusicChannel);
    music_.reset();
}

float Audio::MusicGain() const {
    if (!music_)
        return 0.0f;
    // For example, volume 0.8, bus 0.5 and a full duck of 0.35 give 0.14.
    return musicVolume_ * BusGain(AudioBus::Music) * duck_;
}

void Audio::ApplyMusicGain() {
    if (deviceOpen_ && music_)
        Mix_Volume(kMusicChannel, MixerVolume(MusicGain()));
}

void Audio::EndFrame() {
    const bool underEffects = Time::Now() < effectsUntil_;
    const float target = underEffects ? kDuckLevel : 1.0f;
    const float seconds = underEffects ? kDuckAttackSeconds : kDuckReleaseSeconds;
    // The full distance of 0.65 is spread over the chosen time: at 60 frames a second the duck
    // falls about 0.135 a frame and recovers about 0.018. The max and min below stop it exactly at
    // the target.
    const float step = (1.0f - kDuckLevel) * Time::DeltaTime() / seconds;
    duck_ = duck_ > target ? std::max(target, duck_ - step) : std::min(target, duck_ + step);
    ApplyMusicGain();
}

void Audio::DumpState(nlohmann::json& state) const {
    auto bus = [this](AudioBus which) {
        return nlohmann::json{{"volume", BusVolume(which)}, {"muted", BusMuted(which)}};
    };
    state["audio"] = {{"effects", bus(AudioBus::Effects)},
                      {"music", bus(AudioBus::Music)},
                      {"musicClip", music_ ? nlohmann::json(music_->AssetPath()) : nullptr},
                      {"musicGain", MusicGain()}};
}

}  // namespace engine
