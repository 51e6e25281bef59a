#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <iterator>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

namespace engine {
namespace {

uint32_t Read32(const uint8_t* bytes) {
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

uint16_t Read16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatImaAdpcm = 0x11;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWav(std::vector<uint8_t> bytes, std::string assetPath,
                                              const std::string& file, std::string& error) {
    auto fail = [&](const std::string& what) {
        error = file + ": " + what;
        return nullptr;
    };
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE")
        return fail("not a WAV file (no RIFF/WAVE header)");
    bool haveFormat = false;
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0, samplesPerBlock = 0;
    uint32_t rate = 0;
    int64_t dataBytes = -1;
    int64_t factFrames = -1;
    // Chunks follow the header, each padded to an even size.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        std::string id(bytes.begin() + at, bytes.begin() + at + 4);
        uint64_t size = Read32(&bytes[at + 4]);
        size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + size > bytes.size())
                return fail("damaged \"fmt \" chunk");
            format = Read16(&bytes[body]);
            channels = Read16(&bytes[body + 2]);
            rate = Read32(&bytes[body + 4]);
            blockAlign = Read16(&bytes[body + 12]);
            bits = Read16(&bytes[body + 14]);
            if (format == kFormatExtensible && size >= 26)
                format = Read16(&bytes[body + 24]);
            if (format == kFormatImaAdpcm && size >= 20)
                samplesPerBlock = Read16(&bytes[body + 18]);
            haveFormat = true;
        } else if (id == "fact" && size >= 4 && body + 4 <= bytes.size()) {
            factFrames = Read32(&bytes[body]);
        } else if (id == "data") {
            // A writer that never patched the size leaves it too large: take what is there.
            dataBytes = static_cast<int64_t>(std::min<uint64_t>(size, bytes.size() - body));
            break;
        }
        at = body + size + (size & 1);
    }
    if (!haveFormat)
        return fail("no \"fmt \" chunk");
    if (dataBytes < 0)
        return fail("no \"data\" chunk");
    const bool adpcm = format == kFormatImaAdpcm && bits == 4;
    bool supported =
        (format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
        (format == kFormatFloat && bits == 32) || adpcm;
    if (!supported)
        return fail("unsupported sample format " + std::to_string(format) + " with " +
                    std::to_string(bits) +
                    " bits (PCM 8/16/24/32 bit, 32-bit float or 4-bit IMA ADPCM)");
    // An IMA ADPCM block holds a four-byte header per channel, then two samples a byte.
    const bool consistent =
        adpcm ? blockAlign > 4 * channels && blockAlign % (4 * channels) == 0 &&
                    samplesPerBlock == (blockAlign - 4 * channels) * 2 / channels + 1
              : blockAlign == channels * (bits / 8);
    if (channels == 0 || rate == 0 || !consistent)
        return fail("damaged \"fmt \" chunk (" + std::to_string(channels) + " channels, " +
                    std::to_string(rate) + " Hz)");
    int64_t frames = dataBytes / blockAlign;
    if (adpcm) {
        // The mixer drops a short last block and ends the clip where the fact chunk says.
        frames *= samplesPerBlock;
        if (factFrames >= 0)
            frames = std::min(frames, factFrames);
    }
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->assetPath_ = std::move(assetPath);
    clip->bytes_ = std::move(bytes);
    clip->sampleRate_ = static_cast<int>(rate);
    clip->channels_ = channels;
    clip->frames_ = frames;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string assetPath,
                                              const std::string& file, std::string& error) {
    std::string text;
    if (RegularFile::Read(path, text, error) != RegularFile::Outcome::Read) {
        error = file + error.substr(path.size());  // "PATH: why", named as the caller shows it
        return nullptr;
    }
    std::vector<uint8_t> bytes(text.begin(), text.end());
    return FromWav(std::move(bytes), std::move(assetPath), file, error);
}

bool FieldCodec<std::shared_ptr<AudioClip>>::Read(const nlohmann::json& value,
                                                  std::shared_ptr<AudioClip>& out,
                                                  FieldReader& reader) {
    if (value.is_null()) {
        out.reset();
        return true;
    }
    if (!value.is_string()) {
        reader.Expected("an audio clip path (\"audio/ui_button\")", value);
        return false;
    }
    out.reset();
    std::string error = "audio clips cannot be loaded here";
    if (reader.Assets())
        out = reader.Assets()->LoadFile<AudioClip>(value.get<std::string>(), &error);
    if (!out) {
        std::string pointer = reader.Where().to_string();
        Log::Error(reader.File() + " " + (pointer.empty() ? "/" : pointer) + ": " + error +
                   "; it stays silent");
    }
    return true;
}

nlohmann::json FieldCodec<std::shared_ptr<AudioClip>>::Write(
    const std::shared_ptr<AudioClip>& value) {
    if (!value)
        return nullptr;
    return value->AssetPath();
}

}  // namespace engine
