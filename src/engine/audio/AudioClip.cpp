#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <iterator>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

namespace engine {
namespace {

// Little-endian whatever the host: 44 AC 00 00 reads as 44100. The top byte is cast first because
// shifting 0x80 or more by 24 would overflow a signed int.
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

// How much of a WAV file is read to learn its format and length: the header and the chunks
// before the samples are a few dozen bytes in every file the game ships.
constexpr size_t kHeadBytes = 4096;

// What a WAV's chunks say about its samples.
struct WavLayout {
    uint32_t rate = 0;
    uint16_t channels = 0;
    int64_t frames = 0;
};

// Reads the chunks of the first `head` bytes of a WAV file of `size` bytes. Empty when they
// describe a sound the game can play, else what is wrong. `incomplete` says that the chunks
// before the samples did not end within `head`: the whole file must be read to tell.
std::string ReadLayout(const uint8_t* bytes, size_t head, size_t size, WavLayout& layout,
                       bool& incomplete) {
    incomplete = false;
    if (head < 12 || std::string(bytes, bytes + 4) != "RIFF" ||
        std::string(bytes + 8, bytes + 12) != "WAVE")
        return "not a WAV file (no RIFF/WAVE header)";
    bool haveFormat = false;
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0, samplesPerBlock = 0;
    uint32_t rate = 0;
    int64_t dataBytes = -1;
    int64_t factFrames = -1;
    // Chunks follow the header, each padded to an even size.
    size_t at = 12;
    for (; at + 8 <= head;) {
        std::string id(bytes + at, bytes + at + 4);
        uint64_t chunk = Read32(bytes + at + 4);
        size_t body = at + 8;
        if (id != "data" && body + chunk > head && head < size) {
            incomplete = true;
            return {};
        }
        if (id == "fmt ") {
            if (chunk < 16 || body + chunk > head)
                return "damaged \"fmt \" chunk";
            format = Read16(bytes + body);
            channels = Read16(bytes + body + 2);
            rate = Read32(bytes + body + 4);
            blockAlign = Read16(bytes + body + 12);
            bits = Read16(bytes + body + 14);
            if (format == kFormatExtensible && chunk >= 26)
                format = Read16(bytes + body + 24);
            if (format == kFormatImaAdpcm && chunk >= 20)
                samplesPerBlock = Read16(bytes + body + 18);
            haveFormat = true;
        } else if (id == "fact" && chunk >= 4 && body + 4 <= head) {
            factFrames = Read32(bytes + body);
        } else if (id == "data") {
            // A writer that never patched the size leaves it too large: take what is there.
            dataBytes = static_cast<int64_t>(std::min<uint64_t>(chunk, size - body));
            break;
        }
        at = body + chunk + (chunk & 1);
    }
    if (dataBytes < 0 && head < size) {
        incomplete = true;
        return {};
    }
    if (!haveFormat)
        return "no \"fmt \" chunk";
    if (dataBytes < 0)
        return "no \"data\" chunk";
    const bool adpcm = format == kFormatImaAdpcm && bits == 4;
    bool supported =
        (format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
        (format == kFormatFloat && bits == 32) || adpcm;
    if (!supported)
        return "unsupported sample format " + std::to_string(format) + " with " +
               std::to_string(bits) + " bits (PCM 8/16/24/32 bit, 32-bit float or 4-bit IMA ADPCM)";
    // An IMA ADPCM block holds a four-byte header per channel, then two samples a byte.
    const bool consistent =
        adpcm ? blockAlign > 4 * channels && blockAlign % (4 * channels) == 0 &&
                    samplesPerBlock == (blockAlign - 4 * channels) * 2 / channels + 1
              : blockAlign == channels * (bits / 8);
    if (channels == 0 || rate == 0 || !consistent)
        return "damaged \"fmt \" chunk (" + std::to_string(channels) + " channels, " +
               std::to_string(rate) + " Hz)";
    int64_t frames = dataBytes / blockAlign;
    if (adpcm) {
        // The mixer drops a short last block and ends the clip where the fact chunk says.
        frames *= samplesPerBlock;
        if (factFrames >= 0)
            frames = std::min(frames, factFrames);
    }
    layout = {rate, channels, frames};
    return {};
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWav(std::vector<uint8_t> bytes, std::string assetPath,
                                              const std::string& file, std::string& error) {
    WavLayout layout;
    bool incomplete = false;
    std::string wrong = ReadLayout(bytes.data(), bytes.size(), bytes.size(), layout, incomplete);
    if (!wrong.empty()) {
        error = file + ": " + wrong;
        return nullptr;
    }
    auto clip = std::shared_ptr<AudioClip>(new AudioClip(
        std::move(assetPath), static_cast<int>(layout.rate), layout.channels, layout.frames));
    clip->bytes_ = std::move(bytes);
    clip->bytesRead_ = true;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string assetPath,
                                              const std::string& file, std::string& error) {
    auto failed = [&] {
        error = file + error.substr(path.size());  // "PATH: why", named as the caller shows it
        return nullptr;
    };
    // The header tells the length; the samples are read when a sound device first plays the
    // clip, so that a run without one (headless) never reads them.
    std::string head;
    size_t size = 0;
    if (RegularFile::ReadStart(path, kHeadBytes, head, size, error) != RegularFile::Outcome::Read)
        return failed();
    WavLayout layout;
    bool incomplete = false;
    std::string wrong = ReadLayout(reinterpret_cast<const uint8_t*>(head.data()), head.size(), size,
                                   layout, incomplete);
    if (head.size() == size || incomplete) {
        std::string text;
        if (head.size() == size) {
            text = std::move(head);
        } else if (RegularFile::Read(path, text, error) != RegularFile::Outcome::Read) {
            return failed();
        }
        return FromWav(std::vector<uint8_t>(text.begin(), text.end()), std::move(assetPath), file,
                       error);
    }
    if (!wrong.empty()) {
        error = file + ": " + wrong;
        return nullptr;
    }
    auto clip = std::shared_ptr<AudioClip>(new AudioClip(
        std::move(assetPath), static_cast<int>(layout.rate), layout.channels, layout.frames));
    clip->source_ = path;
    return clip;
}

const std::vector<uint8_t>& AudioClip::WavBytes() const {
    if (!bytesRead_) {
        bytesRead_ = true;
        std::string text, error;
        if (RegularFile::Read(source_, text, error) == RegularFile::Outcome::Read)
            bytes_.assign(text.begin(), text.end());
        else
            Log::Error("audio: \"" + assetPath_ + "\": " + error);
    }
    return bytes_;
}

// Returns false only for a value that is neither null nor a string; a failed load is logged and
// still returns true.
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
    // Cleared first so that, without an asset database, an earlier clip does not remain in the
    // field.
    out.reset();
    // Stands only when the reader has no database.
    std::string error = "audio clips cannot be loaded here";
    if (reader.Assets())
        out = reader.Assets()->LoadFile<AudioClip>(value.get<std::string>(), &error);
    if (!out) {
        // The pointer to the document root is an empty string, shown as "/" to keep the message
        // readable.
        std::string pointer = reader.Where().to_string();
        Log::Error(reader.File() + " " + (pointer.empty() ? "/" : pointer) + ": " + error +
                   "; it stays silent");
    }
    return true;
}

// Mirrors Read: null becomes JSON null, and a clip becomes the path it was loaded under.
nlohmann::json FieldCodec<std::shared_ptr<AudioClip>>::Write(
    const std::shared_ptr<AudioClip>& value) {
    if (!value)
        return nullptr;
    return value->AssetPath();
}

}  // namespace engine
