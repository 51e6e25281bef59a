// sfxgen makes the five sound effects the control buttons play: ui_button.wav (a soft tick for
// screen buttons), arrow_button.wav (the walk "boop"), dash_button.wav (a rising whoosh),
// switch_button.wav (a two-note swap chime) and rotation_button.wav (the quarter-turn sweep). Each
// is synthesized from sines, filtered noise and envelopes, with fixed noise seeds so every run
// writes the same bytes: 16-bit PCM mono at 44100 Hz, peaking at -3 dBFS, starting and ending on
// an exact zero. The files are committed under assets/audio; after changing a sound here, rerun
// with `cmake --build <build> --target sfxgen && <build>/tools/sfxgen/sfxgen assets/audio` from the
// repository root and commit the new files. Without an argument it writes to the repository's
// assets/audio folder.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr double kSampleRate = 44100.0;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// -3 dBFS as a linear gain.
const double kPeakLevel = std::pow(10.0, -3.0 / 20.0);

// A mono clip as floating-point samples at kSampleRate, nominally in [-1, 1].
using Buffer = std::vector<double>;

// Number of samples in a clip of the given length in seconds.
std::size_t SamplesFor(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

// Time in seconds of the sample at the given index.
double TimeOf(std::size_t index) {
    return static_cast<double>(index) / kSampleRate;
}

// 0 to 1 with zero slope at both ends, for glides that start and land softly.
double SmoothStep(double progress) {
    const double x = std::clamp(progress, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

// A frequency between fromHz and toHz at progress 0..1, moving evenly in pitch rather than in Hz.
double Glide(double fromHz, double toHz, double progress) {
    return fromHz * std::pow(toHz / fromHz, std::clamp(progress, 0.0, 1.0));
}

// A sine with a little second and third harmonic for warmth. The phase accumulates, so the pitch
// can change every sample without a jump in the waveform.
class Oscillator {
public:
    Oscillator(double secondHarmonic, double thirdHarmonic)
        : second_(secondHarmonic), third_(thirdHarmonic) {}

    // The next sample at frequencyHz, roughly in [-1 - harmonics, 1 + harmonics].
    double Next(double frequencyHz) {
        const double value =
            std::sin(phase_) + second_ * std::sin(2.0 * phase_) + third_ * std::sin(3.0 * phase_);
        phase_ = std::fmod(phase_ + kTwoPi * frequencyHz / kSampleRate, kTwoPi);
        return value;
    }

private:
    double second_;
    double third_;
    double phase_ = 0.0;
};

// A raised-cosine attack followed by an exponential decay, as a gain of the time since the note
// started. Zero before the start, so a note can be placed later in a clip.
struct Envelope {
    double attackSeconds;  // time to rise from 0 to 1
    double decaySeconds;   // time constant of the fall after the attack

    // The gain at timeSeconds after the start, in [0, 1].
    double At(double timeSeconds) const {
        if (timeSeconds <= 0.0) {
            return 0.0;
        }
        if (timeSeconds < attackSeconds) {
            return 0.5 - 0.5 * std::cos(std::numbers::pi * timeSeconds / attackSeconds);
        }
        return std::exp(-(timeSeconds - attackSeconds) / decaySeconds);
    }
};

// A one-pole (6 dB per octave) filter whose cutoff may move every sample.
class OnePole {
public:
    // The low-passed next sample.
    double LowPass(double input, double cutoffHz) {
        const double coefficient = 1.0 - std::exp(-kTwoPi * cutoffHz / kSampleRate);
        state_ += coefficient * (input - state_);
        return state_;
    }

    // The high-passed next sample: what the low-pass takes away.
    double HighPass(double input, double cutoffHz) { return input - LowPass(input, cutoffHz); }

private:
    double state_ = 0.0;
};

// White noise in [-1, 1] from a xorshift generator; our own generator, not a library
// distribution, so the bytes are the same with every standard library.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}

    // The next noise sample.
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483647.5 - 1.0;
    }

private:
    std::uint32_t state_;
};

// Turns raw synthesis into a finished clip: removes DC, fades the edges so the first and last
// samples are exactly zero, and scales the peak to -3 dBFS.
void Finish(Buffer& clip, double fadeInSeconds, double fadeOutSeconds) {
    // A tone burst with a fast attack carries a little DC; a gentle high-pass takes it out before
    // the edge fades pin the ends to zero.
    OnePole dcBlocker;
    for (double& sample : clip) {
        sample = dcBlocker.HighPass(sample, 20.0);
    }

    const std::size_t count = clip.size();
    const std::size_t fadeIn = std::max<std::size_t>(SamplesFor(fadeInSeconds), 1);
    const std::size_t fadeOut = std::max<std::size_t>(SamplesFor(fadeOutSeconds), 1);
    for (std::size_t i = 0; i < count; ++i) {
        double gain = 1.0;
        if (i < fadeIn) {
            gain *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) /
                                         static_cast<double>(fadeIn));
        }
        const std::size_t fromEnd = count - 1 - i;
        if (fromEnd < fadeOut) {
            gain *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(fromEnd) /
                                         static_cast<double>(fadeOut));
        }
        clip[i] *= gain;
    }

    double peak = 0.0;
    for (double sample : clip) {
        peak = std::max(peak, std::abs(sample));
    }
    if (peak > 0.0) {
        for (double& sample : clip) {
            sample *= kPeakLevel / peak;
        }
    }
}

// Screen buttons: a short pop whose pitch drops quickly, with a breath of filtered noise on the
// very front so it reads as a tick.
Buffer UiButton() {
    Buffer clip(SamplesFor(0.075));
    Oscillator body(0.15, 0.0);
    const Envelope bodyEnvelope{0.0015, 0.016};
    Noise noise(0x51A7C0DEu);
    OnePole noiseFilter;
    const Envelope tickEnvelope{0.0005, 0.0025};
    for (std::size_t i = 0; i < clip.size(); ++i) {
        const double t = TimeOf(i);
        const double tone = body.Next(Glide(1500.0, 950.0, t / 0.02)) * bodyEnvelope.At(t);
        const double tick = noiseFilter.LowPass(noise.Next(), 3000.0) * tickEnvelope.At(t);
        clip[i] = tone + 0.6 * tick;
    }
    Finish(clip, 0.001, 0.015);
    return clip;
}

// Arrow buttons: a round "boop" that settles a little in pitch, with a quiet octave below for
// body.
Buffer ArrowButton() {
    Buffer clip(SamplesFor(0.12));
    Oscillator voice(0.2, 0.05);
    Oscillator under(0.0, 0.0);
    const Envelope envelope{0.004, 0.05};
    for (std::size_t i = 0; i < clip.size(); ++i) {
        const double t = TimeOf(i);
        const double frequency = Glide(700.0, 560.0, SmoothStep(t / 0.03));
        clip[i] = (voice.Next(frequency) + 0.25 * under.Next(0.5 * frequency)) * envelope.At(t);
    }
    Finish(clip, 0.002, 0.04);
    return clip;
}

// Dash buttons: a zip that rises over its whole length, air opening up under a climbing tone.
Buffer DashButton() {
    constexpr double kLength = 0.23;
    Buffer clip(SamplesFor(kLength));
    Oscillator tone(0.12, 0.04);
    const Envelope toneEnvelope{0.07, 0.08};
    Noise noise(0xDA5Bu);
    // Two low-passes in a row roll the noise off at 12 dB per octave, so the top stays soft.
    OnePole lowPassA;
    OnePole lowPassB;
    OnePole rumbleCut;
    const Envelope airEnvelope{0.1, 0.06};
    for (std::size_t i = 0; i < clip.size(); ++i) {
        const double t = TimeOf(i);
        const double progress = t / kLength;
        const double pitch = tone.Next(Glide(380.0, 1400.0, progress)) * toneEnvelope.At(t);
        const double cutoff = Glide(600.0, 4000.0, progress);
        const double air = rumbleCut.HighPass(
            lowPassB.LowPass(lowPassA.LowPass(noise.Next(), cutoff), cutoff), 250.0);
        clip[i] = 0.5 * pitch + 2.0 * air * airEnvelope.At(t);
    }
    Finish(clip, 0.003, 0.05);
    return clip;
}

// Switch boxes: two bell-like notes a fifth apart (E5 then B5), the second rising out of the
// first's ring.
Buffer SwitchButton() {
    constexpr double kFirstHz = 659.26;
    constexpr double kSecondHz = 987.77;
    constexpr double kSecondStart = 0.09;
    Buffer clip(SamplesFor(0.25));
    Oscillator first(0.25, 0.08);
    Oscillator second(0.25, 0.08);
    const Envelope firstEnvelope{0.003, 0.06};
    const Envelope secondEnvelope{0.003, 0.075};
    for (std::size_t i = 0; i < clip.size(); ++i) {
        const double t = TimeOf(i);
        clip[i] = first.Next(kFirstHz) * firstEnvelope.At(t) +
                  0.85 * second.Next(kSecondHz) * secondEnvelope.At(t - kSecondStart);
    }
    Finish(clip, 0.002, 0.06);
    return clip;
}

// Rotation buttons: a soft click as the level lets go, then a low-to-mid glide that swells and
// fades as it turns. A second voice a few cents sharp makes a slow beat that gives it motion.
Buffer RotationButton() {
    constexpr double kLength = 0.33;
    Buffer clip(SamplesFor(kLength));
    Oscillator voice(0.2, 0.06);
    Oscillator detuned(0.2, 0.06);
    const Envelope sweepEnvelope{0.06, 0.16};
    Oscillator click(0.0, 0.0);
    const Envelope clickEnvelope{0.0008, 0.004};
    Noise noise(0x0707u);
    // Two low-passes in a row keep the air to a soft rush with no hiss on top.
    OnePole airFilterA;
    OnePole airFilterB;
    for (std::size_t i = 0; i < clip.size(); ++i) {
        const double t = TimeOf(i);
        const double progress = SmoothStep(t / kLength);
        const double frequency = Glide(180.0, 420.0, progress);
        const double sweep = voice.Next(frequency) + 0.5 * detuned.Next(frequency * 1.004);
        const double airCutoff = Glide(400.0, 1800.0, progress);
        const double air =
            airFilterB.LowPass(airFilterA.LowPass(noise.Next(), airCutoff), airCutoff);
        clip[i] = (sweep + 0.8 * air) * sweepEnvelope.At(t) +
                  0.5 * click.Next(2200.0) * clickEnvelope.At(t);
    }
    Finish(clip, 0.001, 0.08);
    return clip;
}

// Writes the clip as a 16-bit PCM mono WAV file. Returns an empty string on success, otherwise
// what went wrong.
std::string WriteWav(const std::filesystem::path& path, const Buffer& clip) {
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
    const auto sampleRate = static_cast<std::uint32_t>(kSampleRate);
    const auto dataBytes = static_cast<std::uint32_t>(clip.size() * kBlockAlign);

    putTag("RIFF");
    put32(36 + dataBytes);
    putTag("WAVE");
    putTag("fmt ");
    put32(16);  // size of the PCM format chunk
    put16(1);   // PCM
    put16(kChannels);
    put32(sampleRate);
    put32(sampleRate * kBlockAlign);
    put16(kBlockAlign);
    put16(kBitsPerSample);
    putTag("data");
    put32(dataBytes);
    for (double sample : clip) {
        const long quantized = std::clamp(std::lround(sample * 32767.0), -32768L, 32767L);
        put16(static_cast<std::uint32_t>(static_cast<std::uint16_t>(quantized)));
    }

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return std::strerror(errno);
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int writeError = errno;
    // Closing flushes, so a full disk may only show up here.
    const bool closed = std::fclose(file) == 0;
    if (!written) {
        return std::strerror(writeError);
    }
    if (!closed) {
        return std::strerror(errno);
    }
    return {};
}

// One sound effect: the file it goes to and the function that makes it.
struct Effect {
    const char* fileName;
    Buffer (*make)();
};

const Effect kEffects[] = {
    {"ui_button.wav", UiButton},
    {"arrow_button.wav", ArrowButton},
    {"dash_button.wav", DashButton},
    {"switch_button.wav", SwitchButton},
    {"rotation_button.wav", RotationButton},
};

}  // namespace

int main(int argc, char** argv) {
    const bool askedForHelp =
        argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0);
    if (argc > 2 || askedForHelp) {
        std::fprintf(askedForHelp ? stdout : stderr,
                     "usage: sfxgen [output-folder]  (default: %s)\n", SFXGEN_DEFAULT_OUT_DIR);
        return askedForHelp ? 0 : 2;
    }
    const std::filesystem::path folder = argc == 2 ? argv[1] : SFXGEN_DEFAULT_OUT_DIR;

    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "sfxgen: cannot create folder %s: %s\n", folder.c_str(),
                     error.message().c_str());
        return 1;
    }

    for (const Effect& effect : kEffects) {
        const std::filesystem::path path = folder / effect.fileName;
        const Buffer clip = effect.make();
        const std::string failure = WriteWav(path, clip);
        if (!failure.empty()) {
            std::fprintf(stderr, "sfxgen: cannot write %s: %s\n", path.c_str(), failure.c_str());
            return 1;
        }
        std::printf("wrote %s (%zu samples, %.0f ms)\n", path.c_str(), clip.size(),
                    1000.0 * static_cast<double>(clip.size()) / kSampleRate);
    }
    return 0;
}
