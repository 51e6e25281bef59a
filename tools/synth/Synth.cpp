/*
 * Makes and finishes mono clips in memory, then encodes them as WAV files. Oscillator, filter and
 * noise objects carry state from one call to the next, so each is called once per sample, in
 * order, with the sample rate the file will be written at. Other passes change a finished clip in
 * place; filtering or fading can move the peak, so normalizing belongs after them. Both writers
 * turn samples into 16-bit integers, gather the file's bytes in one buffer and write it at the
 * end, reporting failure as text.
 */
#include "Synth.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <system_error>

namespace synth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// 0 at progress 0, 1 at progress 1, along half a cosine.
double RaisedCosine(double progress) {
    // The slope is zero at both ends, which keeps fades from clicking. Progress 0.25 gives about
    // 0.146 and 0.5 gives 0.5.
    return 0.5 - 0.5 * std::cos(std::numbers::pi * progress);
}

}  // namespace

std::size_t SamplesFor(double seconds, double sampleRate) {
    // Rounds to the nearest sample: 0.0001 s at 44100 Hz is 4.41, so 4.
    return static_cast<std::size_t>(std::lround(seconds * sampleRate));
}

double SmoothStep(double progress) {
    const double x = std::clamp(progress, 0.0, 1.0);
    // Progress 0.25 gives 0.0625 * 2.5 = 0.156. The clamp matters because the cubic turns back
    // outside 0 to 1.
    return x * x * (3.0 - 2.0 * x);
}

double Glide(double fromHz, double toHz, double progress) {
    // Equal steps of progress multiply the frequency by equal factors: from 220 to 880 Hz, halfway
    // is 440, not 550. Both frequencies must be above zero.
    return fromHz * std::pow(toHz / fromHz, std::clamp(progress, 0.0, 1.0));
}

Oscillator::Oscillator(double secondHarmonic, double thirdHarmonic, double sampleRate)
    : second_(secondHarmonic), third_(thirdHarmonic), sampleRate_(sampleRate) {}

double Oscillator::Next(double frequencyHz) {
    const double value =
        std::sin(phase_) + second_ * std::sin(2.0 * phase_) + third_ * std::sin(3.0 * phase_);
    // Advanced after the value is taken, so the first sample is 0. Dropping whole turns keeps the
    // phase small and precise, and does not disturb the harmonics, which run at whole multiples of
    // it.
    phase_ = std::fmod(phase_ + kTwoPi * frequencyHz / sampleRate_, kTwoPi);
    return value;
}

double Envelope::At(double timeSeconds) const {
    // Times up to zero leave here, so an attack of 0 s goes straight to the decay and is never
    // divided by.
    if (timeSeconds <= 0.0)
        return 0.0;
    if (timeSeconds < attackSeconds)
        return RaisedCosine(timeSeconds / attackSeconds);
    // Starts from 1, where the attack ends, and falls to about 0.37 after one decaySeconds.
    return std::exp(-(timeSeconds - attackSeconds) / decaySeconds);
}

double OnePole::LowPass(double input, double cutoffHz) {
    // The share of the remaining distance covered in one sample, between 0 and 1 for a positive
    // cutoff, so the state cannot overshoot its input. A cutoff of 1000 Hz at 48000 Hz gives about
    // 0.123.
    const double coefficient = 1.0 - std::exp(-kTwoPi * cutoffHz / sampleRate_);
    state_ += coefficient * (input - state_);
    return state_;
}

double Noise::Next() {
    // Shifts and xors turn zero into zero, so the seed must not be 0 or the output stays at -1.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The divisor is half the largest 32-bit value, which maps the state to 0..2 before the shift
    // down to -1..1.
    return static_cast<double>(state_) / 2147483647.5 - 1.0;
}

void RemoveDc(Buffer& clip, double sampleRate) {
    OnePole dcBlocker(sampleRate);
    for (double& sample : clip)
        sample = dcBlocker.HighPass(sample, 20.0);
}

void FadeEdges(Buffer& clip, double fadeInSeconds, double fadeOutSeconds, double sampleRate) {
    const std::size_t count = clip.size();
    // At least one sample, which avoids dividing by zero and silences the end samples even for a
    // fade of 0 s.
    const std::size_t fadeIn = std::max<std::size_t>(SamplesFor(fadeInSeconds, sampleRate), 1);
    const std::size_t fadeOut = std::max<std::size_t>(SamplesFor(fadeOutSeconds, sampleRate), 1);
    for (std::size_t i = 0; i < count; ++i) {
        double gain = 1.0;
        if (i < fadeIn)
            gain *= RaisedCosine(static_cast<double>(i) / static_cast<double>(fadeIn));
        const std::size_t fromEnd = count - 1 - i;
        // With a fade-out of 4 samples, the last four have progress 0.75, 0.5, 0.25 and 0. In a
        // clip shorter than both fades together the two gains multiply.
        if (fromEnd < fadeOut)
            gain *= RaisedCosine(static_cast<double>(fromEnd) / static_cast<double>(fadeOut));
        clip[i] *= gain;
    }
}

void NormalizePeak(Buffer& clip, double peakDecibels) {
    const double level = std::pow(10.0, -peakDecibels / 20.0);
    double peak = 0.0;
    for (double sample : clip)
        peak = std::max(peak, std::abs(sample));
    // A silent or empty clip has no peak to divide by and stays as it is.
    if (peak <= 0.0)
        return;
    for (double& sample : clip)
        sample *= level / peak;
}

int OutputFolder(int argc, char** argv, const char* tool, const char* defaultFolder,
                 std::filesystem::path& folder) {
    const bool askedForHelp =
        argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0);
    if (argc > 2 || askedForHelp) {
        std::fprintf(askedForHelp ? stdout : stderr, "usage: %s [output-folder]  (default: %s)\n",
                     tool, defaultFolder);
        return askedForHelp ? 0 : 2;
    }
    // Set before the folder is made, so the caller's path is changed even when creation fails.
    folder = argc == 2 ? argv[1] : defaultFolder;
    std::error_code error;
    // A folder that already exists is not an error here.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "%s: cannot create folder %s: %s\n", tool, folder.c_str(),
                     error.message().c_str());
        return 1;
    }
    return -1;
}

namespace {

// Little-endian RIFF bytes, built in memory and written in one go.
class RiffBytes {
public:
    void Put16(std::uint32_t value) {
        // Low byte first: 0x1234 is stored as 34 12. Bits above the lower 16 are dropped.
        bytes_.push_back(static_cast<unsigned char>(value & 0xFFu));
        bytes_.push_back(static_cast<unsigned char>((value >> 8) & 0xFFu));
    }
    void Put32(std::uint32_t value) {
        Put16(value & 0xFFFFu);
        Put16(value >> 16);
    }
    // Copies exactly four characters, without the terminator, so a tag must have at least four.
    void PutTag(const char* tag) { bytes_.insert(bytes_.end(), tag, tag + 4); }
    void PutByte(unsigned char value) { bytes_.push_back(value); }
    std::size_t Size() const { return bytes_.size(); }

    // Writes the bytes to `path`; an empty string on success, otherwise what went wrong.
    std::string WriteTo(const std::filesystem::path& path) const {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            return std::strerror(errno);
        const bool written = std::fwrite(bytes_.data(), 1, bytes_.size(), file) == bytes_.size();
        // Saved now because fclose may change errno. The file is closed even after a short write.
        const int writeError = errno;
        // Closing flushes, so a full disk may only show up here.
        const bool closed = std::fclose(file) == 0;
        if (!written)
            return std::strerror(writeError);
        if (!closed)
            return std::strerror(errno);
        return {};
    }

private:
    std::vector<unsigned char> bytes_;
};

std::int16_t Quantize16(double sample) {
    // Clamped while still a long, since narrowing first would wrap: 1.5 becomes 49151 and is held
    // at 32767.
    return static_cast<std::int16_t>(std::clamp(std::lround(sample * 32767.0), -32768L, 32767L));
}

// The IMA ADPCM step sizes and how each 4-bit code moves the index into them.
constexpr std::array<int, 89> kImaSteps = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr std::array<int, 8> kImaIndexMoves = {-1, -1, -1, -1, 2, 4, 6, 8};

// The encoder runs the decoder alongside, so every code is chosen against what a player will
// actually hear rather than against the ideal signal, and errors never pile up.
class ImaEncoder {
public:
    void Reset(int predictor, int index) {
        predictor_ = predictor;
        index_ = index;
    }
    int Index() const { return index_; }

    // Picks the 4-bit code for one sample, then moves the predictor as a decoder would. From
    // predictor 0 and index 0 (step 7), sample 10 takes bit 4 (7, leaving 3) and bit 2 (3, leaving
    // 0): code 6, predictor 10, index 6, so the next step is 13.
    unsigned char Encode(int sample) {
        const int step = kImaSteps[static_cast<std::size_t>(index_)];
        int difference = sample - predictor_;
        unsigned char code = 0;
        if (difference < 0) {
            code = 8;
            difference = -difference;
        }
        // The decoder adds this eighth of a step whatever the bits are, so it has to be counted
        // here too.
        int delta = step >> 3;
        for (int bit = 4, part = step; bit >= 1; bit >>= 1, part >>= 1) {
            if (difference >= part) {
                code |= static_cast<unsigned char>(bit);
                difference -= part;
                delta += part;
            }
        }
        predictor_ = std::clamp(predictor_ + ((code & 8) != 0 ? -delta : delta), -32768, 32767);
        // The sign bit is masked off. Small codes shrink the step and large ones grow it; the
        // clamp keeps the index inside the 89 entries.
        index_ = std::clamp(index_ + kImaIndexMoves[code & 7u], 0, 88);
        return code;
    }

private:
    int predictor_ = 0;
    int index_ = 0;
};

}  // namespace

std::string WriteWav(const std::filesystem::path& path, const Buffer& clip, double sampleRate) {
    constexpr std::uint32_t kChannels = 1;
    constexpr std::uint32_t kBitsPerSample = 16;
    constexpr std::uint32_t kBlockAlign = kChannels * kBitsPerSample / 8;
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    const auto dataBytes = static_cast<std::uint32_t>(clip.size() * kBlockAlign);

    RiffBytes bytes;
    bytes.PutTag("RIFF");
    // Everything after this field: 4 bytes of WAVE, 24 of format chunk, 8 of data header and the
    // samples. 100 samples make 200 data bytes and a size of 236.
    bytes.Put32(36 + dataBytes);
    bytes.PutTag("WAVE");
    bytes.PutTag("fmt ");
    bytes.Put32(16);  // size of the PCM format chunk
    bytes.Put16(1);   // PCM
    bytes.Put16(kChannels);
    bytes.Put32(rate);
    bytes.Put32(rate * kBlockAlign);
    bytes.Put16(kBlockAlign);
    bytes.Put16(kBitsPerSample);
    bytes.PutTag("data");
    bytes.Put32(dataBytes);
    for (double sample : clip)
        bytes.Put16(static_cast<std::uint16_t>(Quantize16(sample)));
    return bytes.WriteTo(path);
}

std::string WriteImaAdpcmWav(const std::filesystem::path& path, const Buffer& clip,
                             double sampleRate) {
    constexpr std::uint32_t kBlockAlign = 1024;
    // A block opens with its first sample whole, then packs two samples a byte.
    constexpr std::uint32_t kSamplesPerBlock = (kBlockAlign - 4) * 2 + 1;
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    const auto frames = static_cast<std::uint32_t>(clip.size());
    // Decoders drop a short last block, so the last one is whole, the clip's last sample held to
    // its end; the fact chunk says where the clip really ends.
    const std::uint32_t blocks = (frames + kSamplesPerBlock - 1) / kSamplesPerBlock;
    const std::uint32_t dataBytes = blocks * kBlockAlign;

    RiffBytes bytes;
    bytes.PutTag("RIFF");
    bytes.Put32(4 + (8 + 20) + (8 + 4) + (8 + dataBytes));
    bytes.PutTag("WAVE");
    bytes.PutTag("fmt ");
    bytes.Put32(20);
    bytes.Put16(0x11);  // IMA ADPCM
    bytes.Put16(1);     // mono
    bytes.Put32(rate);
    bytes.Put32(rate * kBlockAlign / kSamplesPerBlock);
    bytes.Put16(kBlockAlign);
    bytes.Put16(4);  // bits per sample
    bytes.Put16(2);  // size of what follows
    bytes.Put16(kSamplesPerBlock);
    bytes.PutTag("fact");
    bytes.Put32(4);
    bytes.Put32(frames);
    bytes.PutTag("data");
    bytes.Put32(dataBytes);

    const auto sampleAt = [&clip](std::size_t at) -> int {
        return clip.empty() ? 0 : Quantize16(clip[std::min(at, clip.size() - 1)]);
    };
    ImaEncoder encoder;
    // Carried from block to block so the step size stays adapted to the sound. Each block header
    // stores it with a whole sample, so a block can be decoded without the one before.
    int index = 0;
    for (std::size_t first = 0; first < frames; first += kSamplesPerBlock) {
        const int head = sampleAt(first);
        encoder.Reset(head, index);
        bytes.Put16(static_cast<std::uint16_t>(head));
        bytes.PutByte(static_cast<unsigned char>(encoder.Index()));
        bytes.PutByte(0);
        for (std::uint32_t pair = 0; pair < kBlockAlign - 4; ++pair) {
            const std::size_t at = first + 1 + 2 * static_cast<std::size_t>(pair);
            // The earlier sample is encoded first and goes into the low half of the byte. Separate
            // statements fix that order, which matters because each call changes the encoder.
            const unsigned char low = encoder.Encode(sampleAt(at));
            const unsigned char high = encoder.Encode(sampleAt(at + 1));
            bytes.PutByte(static_cast<unsigned char>(low | (high << 4)));
        }
        index = encoder.Index();
    }
    return bytes.WriteTo(path);
}

}  // namespace synth
