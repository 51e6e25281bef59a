#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioPlayback.h"
#include "engine/core/Subsystem.h"

struct Mix_Chunk;

namespace engine {

class AssetDatabase;
class AudioClip;

// The two groups of sounds the player can set apart: short effects and the background music.
enum class AudioBus { Effects, Music };

// Sound output: one-shot clips mixed on top of each other through SDL2_mixer, none cut off (a
// new sound takes a free mixer channel, and when every channel is busy the mixer gets twice as
// many), and one looping music clip on a channel of its own. Each bus has a volume and a mute
// that apply at once, to what sounds already too. The music ducks under the effects: while an
// audible effect sounds it falls to kDuckLevel within kDuckAttackSeconds and comes back over
// kDuckReleaseSeconds once they are over, in game time, so headless runs duck exactly as windows
// do. Windowed runs open the default audio device; headless runs open none. A recorder keeps
// every playback (clip, time, volume) whenever no device is open, the device is SDL's dummy
// driver, or a test asks for it. Registers the ".wav" loader of AudioClip with the asset
// database. Owned by the Engine; main thread only.
class Audio : public Subsystem {
public:
    // The music's share of its loudness while effects sound.
    static constexpr float kDuckLevel = 0.35f;
    // How fast the music gets out of an effect's way, and how slowly it comes back, seconds.
    static constexpr float kDuckAttackSeconds = 0.08f;
    static constexpr float kDuckReleaseSeconds = 0.6f;

    // `assets` outlives the subsystem; `openDevice` is false for headless runs.
    Audio(AssetDatabase& assets, bool openDevice);
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Opens the default output device; false, with one error logged, when it cannot (the game
    // plays on in silence).
    bool OpenDevice();
    void CloseDevice();
    bool DeviceOpen() const { return deviceOpen_; }
    // Holds every sounding clip where it is (the app in the background) or lets them go on.
    void SetPaused(bool paused);

    // Starts `clip` once at `volume` (0..1) times the effects bus on top of whatever sounds; null
    // plays nothing.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume = 1.0f);

    // A bus's volume, 0..1 (clamped), and its mute; both 1 and unmuted at first.
    void SetBusVolume(AudioBus bus, float volume);
    float BusVolume(AudioBus bus) const;
    void SetBusMuted(AudioBus bus, bool muted);
    bool BusMuted(AudioBus bus) const;
    // What the bus lets through: its volume, 0 while muted.
    float BusGain(AudioBus bus) const;

    // Loops `clip` at `volume` (0..1) as the music, from its start, in place of any other music;
    // the clip already playing goes on where it is (a scene load does not restart it). Null
    // stops the music.
    void PlayMusic(const std::shared_ptr<const AudioClip>& clip, float volume = 1.0f);
    void StopMusic();
    // The music clip looping now, or null.
    const std::shared_ptr<const AudioClip>& Music() const { return music_; }
    // The music's loudness now, 0..1: its volume, times the music bus, times the duck.
    float MusicGain() const;
    // How far the music is ducked now: 1 while no effect sounds, down to kDuckLevel.
    float Duck() const { return duck_; }

    // Moves the duck towards its target for the frame's game time and sets the music's volume.
    void EndFrame() override;
    // "audio": the buses, the music and its gain (StateDump.h).
    void DumpState(nlohmann::json& state) const override;
    // The clip at an asset path ("audio/ui_button"); null, with one error naming it, when it
    // cannot be loaded (each missing path is reported once).
    std::shared_ptr<AudioClip> LoadClip(const std::string& assetPath);

    // Whether playbacks are being recorded.
    bool Recording() const { return recordingForced_ || !deviceOpen_ || dummyDevice_; }
    // Records playbacks even while a real device plays them (tests).
    void SetRecording(bool record) { recordingForced_ = record; }
    // Every playback since the start or the last ClearPlaybacks, in the order started.
    const std::vector<AudioPlayback>& Playbacks() const { return playbacks_; }
    void ClearPlaybacks() { playbacks_.clear(); }

    // Mixer channels allocated (0 without a device).
    int ChannelCount() const;
    // Mixer channels sounding now (0 without a device).
    int PlayingCount() const;

private:
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    // A free effects channel, growing the mixer when all are busy.
    int FreeEffectsChannel();
    // Sets every sounding effect's channel volume from its own volume and the effects bus.
    void ApplyEffectsGain();
    void ApplyMusicGain();
    void StartMusicChannel();

    struct Bus {
        float volume = 1.0f;
        bool muted = false;
    };

    AssetDatabase& assets_;
    bool deviceOpen_ = false;
    bool dummyDevice_ = false;
    bool recordingForced_ = false;
    std::vector<AudioPlayback> playbacks_;
    Bus buses_[2];
    std::shared_ptr<const AudioClip> music_;
    float musicVolume_ = 1.0f;
    float duck_ = 1.0f;
    // Game time until which an audible effect sounds; the music ducks until then.
    double effectsUntil_ = -1.0;
    // Each effects channel's own volume (before the bus), to re-apply a bus change.
    std::vector<float> channelVolumes_;
    struct Chunk {
        std::shared_ptr<const AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
    };
    std::unordered_map<const AudioClip*, Chunk> chunks_;
    std::vector<std::string> reportedMissing_;
};

}  // namespace engine
