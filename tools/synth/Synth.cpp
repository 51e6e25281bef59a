#include "Synth.h"

#include <algorithm>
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
    return 0.5 - 0.5 * std::cos(std::numbers::pi * progress);
}

}  // namespace

std::size_t SamplesFor(double seconds, double sampleRate) {
    return static_cast<std::size_t>(std::lround(seconds * sampleRate));
}

double SmoothStep(double progress) {
    const double x = std::clamp(progress, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

double Glide(double fromHz, double toHz, double progress) {
    return fromHz * std::pow(toHz / fromHz, std::clamp(progress, 0.0, 1.0));
}

Oscillator::Oscillator(double secondHarmonic, double thirdHarmonic, double sampleRate)
    : second_(secondHarmonic), third_(thirdHarmonic), sampleRate_(sampleRate) {}

double Oscillator::Next(double frequencyHz) {
    const double value =
        std::sin(phase_) + second_ * std::sin(2.0 * phase_) + third_ * std::sin(3.0 * phase_);
    phase_ = std::fmod(phase_ + kTwoPi * frequencyHz / sampleRate_, kTwoPi);
    return value;
}

double Envelope::At(double timeSeconds) const {
    if (timeSeconds <= 0.0)
        return 0.0;
    if (timeSeconds < attackSeconds)
        return RaisedCosine(timeSeconds / attackSeconds);
    return std::exp(-(timeSeconds - attackSeconds) / decaySeconds);
}

double OnePole::LowPass(double input, double cutoffHz) {
    const double coefficient = 1.0 - std::exp(-kTwoPi * cutoffHz / sampleRate_);
    state_ += coefficient * (input - state_);
    return state_;
}

double Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483647.5 - 1.0;
}

void RemoveDc(Buffer& clip, double sampleRate) {
    OnePole dcBlocker(sampleRate);
    for (double& sample : clip)
        sample = dcBlocker.HighPass(sample, 20.0);
}

void FadeEdges(Buffer& clip, double fadeInSeconds, double fadeOutSeconds, double sampleRate) {
    const std::size_t count = clip.size();
    const std::size_t fadeIn = std::max<std::size_t>(SamplesFor(fadeInSeconds, sampleRate), 1);
    const std::size_t fadeOut = std::max<std::size_t>(SamplesFor(fadeOutSeconds, sampleRate), 1);
    for (std::size_t i = 0; i < count; ++i) {
        double gain = 1.0;
        if (i < fadeIn)
            gain *= RaisedCosine(static_cast<double>(i) / static_cast<double>(fadeIn));
        const std::size_t fromEnd = count - 1 - i;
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
    folder = argc == 2 ? argv[1] : defaultFolder;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "%s: cannot create folder %s: %s\n", tool, folder.c_str(),
                     error.message().c_str());
        return 1;
    }
    return -1;
}

std::string WriteWav(const std::filesystem::path& path, const Buffer& clip, double sampleRate) {
    std::vector<unsigned char> bytes;
    const auto put16 = [&bytes](std::uint32_t value) {
        bytes.push_back(static_cast<unsigned char>(value & 0xFFu));
        bytes.push_back(static_cast<unsigned char>((value >> 8) & 0xFFu));
    };
    const auto put32 = [&put16](std::uint32_t value) {
        put16(value & 0xFFFFu);
        put16(value >> 16);
    };
    const auto putTag = [&bytes](const char* tag) { bytes.insert(bytes.end(), tag, tag + 4); };

    constexpr std::uint32_t kChannels = 1;
    constexpr std::uint32_t kBitsPerSample = 16;
    constexpr std::uint32_t kBlockAlign = kChannels * kBitsPerSample / 8;
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    const auto dataBytes = static_cast<std::uint32_t>(clip.size() * kBlockAlign);

    putTag("RIFF");
    put32(36 + dataBytes);
    putTag("WAVE");
    putTag("fmt ");
    put32(16);  // size of the PCM format chunk
    put16(1);   // PCM
    put16(kChannels);
    put32(rate);
    put32(rate * kBlockAlign);
    put16(kBlockAlign);
    put16(kBitsPerSample);
    putTag("data");
    put32(dataBytes);
    for (double sample : clip) {
        const long quantized = std::clamp(std::lround(sample * 32767.0), -32768L, 32767L);
        put16(static_cast<std::uint32_t>(static_cast<std::uint16_t>(quantized)));
    }

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return std::strerror(errno);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int writeError = errno;
    // Closing flushes, so a full disk may only show up here.
    const bool closed = std::fclose(file) == 0;
    if (!written)
        return std::strerror(writeError);
    if (!closed)
        return std::strerror(errno);
    return {};
}

}  // namespace synth
