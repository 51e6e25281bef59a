#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/FieldCodecFwd.h"

namespace engine {

class FieldReader;

// A sound loaded from a WAV file (PCM 8, 16, 24 or 32 bit, 32-bit float, or 4-bit IMA ADPCM for
// long clips such as the music; any channel count and rate; the mixer converts to the device's
// format). Loaded once through the asset database
// ("audio/ui_button" is assets/audio/ui_button.wav) and shared; immutable afterwards, but for
// the samples of a loaded file, read when the mixer first needs them.
class AudioClip {
public:
    // Reads WAV bytes that came from `file`; null with `error` ("FILE: what is wrong") when they
    // are not a WAV the game can play. `assetPath` is how playbacks name the clip.
    static std::shared_ptr<AudioClip> FromWav(std::vector<uint8_t> bytes, std::string assetPath,
                                              const std::string& file, std::string& error);
    // Reads a WAV file; errors as FromWav.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path, std::string assetPath,
                                              const std::string& file, std::string& error);

    // The asset path ("audio/ui_button").
    const std::string& AssetPath() const { return assetPath_; }
    // Seconds of sound.
    double Length() const { return frames_ / static_cast<double>(sampleRate_); }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    // Samples per channel.
    int64_t Frames() const { return frames_; }
    // The whole file, for the mixer to decode. A clip loaded from a file reads it here, the first
    // time it is asked (main thread); a file gone since the load gives no bytes (logged).
    const std::vector<uint8_t>& WavBytes() const;

private:
    AudioClip(std::string assetPath, int sampleRate, int channels, int64_t frames)
        : assetPath_(std::move(assetPath)),
          sampleRate_(sampleRate),
          channels_(channels),
          frames_(frames) {}

    std::string assetPath_;
    // The file whose bytes WavBytes reads, and whether it has.
    std::string source_;
    mutable std::vector<uint8_t> bytes_;
    mutable bool bytesRead_ = false;
    int sampleRate_ = 1;
    int channels_ = 1;
    int64_t frames_ = 0;
};

// Clips in scene files are asset paths ("audio/ui_button") or null. A clip that cannot be loaded
// logs one error naming the file, the place and the clip, and reads as null (silence): a missing
// sound never stops a scene from loading.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
    static bool Read(const nlohmann::json& value, std::shared_ptr<AudioClip>& out,
                     FieldReader& reader);
    static nlohmann::json Write(const std::shared_ptr<AudioClip>& value);
};

}  // namespace engine
