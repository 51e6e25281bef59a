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

// Sound output: one-shot clips mixed on top of each other through SDL2_mixer, none cut off (a
// new sound takes a free mixer channel, and when every channel is busy the mixer gets twice as
// many). Windowed runs open the default audio device; headless runs open none. A recorder keeps
// every playback (clip, time, volume) whenever no device is open, the device is SDL's dummy
// driver, or a test asks for it. Registers the ".wav" loader of AudioClip with the asset
// database. Owned by the Engine; main thread only.
class Audio : public Subsystem {
public:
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

    // Starts `clip` once at `volume` (0..1) on top of whatever sounds; null plays nothing.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume = 1.0f);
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

    AssetDatabase& assets_;
    bool deviceOpen_ = false;
    bool dummyDevice_ = false;
    bool recordingForced_ = false;
    std::vector<AudioPlayback> playbacks_;
    struct Chunk {
        std::shared_ptr<const AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
    };
    std::unordered_map<const AudioClip*, Chunk> chunks_;
    std::vector<std::string> reportedMissing_;
};

}  // namespace engine
