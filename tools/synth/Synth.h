#pragma once

// What the generators under tools/ build their sounds from: a mono clip of floating-point
// samples, oscillators, envelopes, filters and noise that run at a given sample rate, and the
// WAV writers (16-bit PCM, and 4-bit IMA ADPCM for long clips). Everything is deterministic: the
// same calls write the same bytes with every compiler and standard library.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace synth {

// A mono clip as floating-point samples, nominally in [-1, 1].
using Buffer = std::vector<double>;

// Number of samples in `seconds` at `sampleRate` (Hz).
std::size_t SamplesFor(double seconds, double sampleRate);

// 0 to 1 with zero slope at both ends, for glides that start and land softly.
double SmoothStep(double progress);

// A frequency between fromHz and toHz at progress 0..1, moving evenly in pitch rather than in Hz.
double Glide(double fromHz, double toHz, double progress);

// A sine with a little second and third harmonic for warmth. The phase accumulates, so the pitch
// can change every sample without a jump in the waveform.
class Oscillator {
public:
    Oscillator(double secondHarmonic, double thirdHarmonic, double sampleRate);

    // The next sample at frequencyHz, roughly in [-1 - harmonics, 1 + harmonics].
    double Next(double frequencyHz);

private:
    double second_;
    double third_;
    double sampleRate_;
    double phase_ = 0.0;
};

// A raised-cosine attack followed by an exponential decay, as a gain of the time since the note
// started. Zero before the start, so a note can be placed later in a clip.
struct Envelope {
    double attackSeconds;  // time to rise from 0 to 1
    double decaySeconds;   // time constant of the fall after the attack

    // The gain at timeSeconds after the start, in [0, 1].
    double At(double timeSeconds) const;
};

// A one-pole (6 dB per octave) filter whose cutoff may move every sample.
class OnePole {
public:
    explicit OnePole(double sampleRate) : sampleRate_(sampleRate) {}

    // The low-passed next sample.
    double LowPass(double input, double cutoffHz);
    // The high-passed next sample: what the low-pass takes away.
    double HighPass(double input, double cutoffHz) { return input - LowPass(input, cutoffHz); }

private:
    double sampleRate_;
    double state_ = 0.0;
};

// White noise in [-1, 1] from a xorshift generator; our own generator, not a library
// distribution, so the bytes are the same with every standard library.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}

    // The next noise sample.
    double Next();

private:
    std::uint32_t state_;
};

// Removes DC with a gentle 20 Hz high-pass.
void RemoveDc(Buffer& clip, double sampleRate);
// Raised-cosine fades at both ends, so the first and last samples are exactly zero.
void FadeEdges(Buffer& clip, double fadeInSeconds, double fadeOutSeconds, double sampleRate);
// Scales the clip so its largest sample is `peakDecibels` below full scale.
void NormalizePeak(Buffer& clip, double peakDecibels);

// Reads a generator's command line, `tool [output-folder]`, into `folder` (`defaultFolder` when
// none is given) and makes the folder. Returns -1 to go on, or the exit code to end with: 0 after
// printing the usage for -h or --help, 2 for a bad command line, 1 when the folder cannot be made
// (each with its line printed).
int OutputFolder(int argc, char** argv, const char* tool, const char* defaultFolder,
                 std::filesystem::path& folder);

// Writes the clip as a 16-bit PCM mono WAV file at `sampleRate`. Returns an empty string on
// success, otherwise what went wrong.
std::string WriteWav(const std::filesystem::path& path, const Buffer& clip, double sampleRate);

// Writes the clip as a 4-bit IMA ADPCM mono WAV file at `sampleRate`: a quarter of the PCM size,
// for long clips such as the music, whose download counts on the web. Returns like WriteWav.
std::string WriteImaAdpcmWav(const std::filesystem::path& path, const Buffer& clip,
                             double sampleRate);

}  // namespace synth
