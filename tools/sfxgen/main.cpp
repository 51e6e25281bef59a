// sfxgen makes the game's sound effects: the five the control buttons play, ui_button.wav (a soft
// tick for screen buttons), arrow_button.wav (the walk "boop"), dash_button.wav (a rising
// whoosh), switch_button.wav (a two-note swap chime) and rotation_button.wav (the quarter-turn
// sweep), and the two moments of a level's end, goal.wav (a rising four-note fanfare with a
// sparkle) and fall.wav (a falling whistle and a soft landing in the deep). Each
// is synthesized from sines, filtered noise and envelopes, with fixed noise seeds so every run
// writes the same bytes: 16-bit PCM mono at 44100 Hz, peaking at -3 dBFS, starting and ending on
// an exact zero. The files are committed under assets/audio; after changing a sound here, rerun
// with `cmake --build <build> --target sfxgen && <build>/tools/sfxgen/sfxgen assets/audio` from the
// repository root and commit the new files. Without an argument it writes to the repository's
// assets/audio folder.

#include <cstdio>
#include <filesystem>
#include <string>

#include "Synth.h"

namespace {

using synth::Buffer;
using synth::Envelope;
using synth::Glide;
using synth::Noise;
using synth::SmoothStep;

constexpr double kSampleRate = 44100.0;

std::size_t SamplesFor(double seconds) {
    return synth::SamplesFor(seconds, kSampleRate);
}

double TimeOf(std::size_t index) {
    return static_cast<double>(index) / kSampleRate;
}

// The generators' oscillator and filter at this tool's sample rate.
struct Oscillator : synth::Oscillator {
    Oscillator(double secondHarmonic, double thirdHarmonic)
        : synth::Oscillator(secondHarmonic, thirdHarmonic, kSampleRate) {}
};
struct OnePole : synth::OnePole {
    OnePole() : synth::OnePole(kSampleRate) {}
};

// Turns raw synthesis into a finished clip: removes DC, fades the edges so the first and last
// samples are exactly zero, and scales the peak to -3 dBFS.
void Finish(Buffer& clip, double fadeInSeconds, double fadeOutSeconds) {
    synth::RemoveDc(clip, kSampleRate);
    synth::FadeEdges(clip, fadeInSeconds, fadeOutSeconds, kSampleRate);
    synth::NormalizePeak(clip, 3.0);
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

// The goal: a bright major arpeggio climbing to the octave (C5 E5 G5 C6), each note a bell that
// rings on under the next, and a shimmer of high partials over the last one.
Buffer Goal() {
    constexpr double kNotesHz[] = {523.25, 659.26, 783.99, 1046.50};
    constexpr double kNoteGap = 0.11;
    Buffer clip(SamplesFor(1.1));
    Oscillator bells[] = {{0.3, 0.1}, {0.3, 0.1}, {0.3, 0.1}, {0.3, 0.1}};
    Oscillator shimmer(0.0, 0.0);
    Oscillator shimmerBeat(0.0, 0.0);
    const Envelope bell{0.004, 0.22};
    const Envelope lastBell{0.004, 0.4};
    const Envelope shimmerEnvelope{0.12, 0.3};
    for (std::size_t i = 0; i < clip.size(); ++i) {
        const double t = TimeOf(i);
        double sample = 0.0;
        for (int note = 0; note < 4; ++note) {
            const double start = note * kNoteGap;
            const Envelope& envelope = note == 3 ? lastBell : bell;
            sample += bells[note].Next(kNotesHz[note]) * envelope.At(t - start);
        }
        const double sparkleStart = 3 * kNoteGap;
        sample += 0.18 * (shimmer.Next(3 * kNotesHz[3]) + shimmerBeat.Next(3.01 * kNotesHz[3])) *
                  shimmerEnvelope.At(t - sparkleStart);
        clip[i] = sample;
    }
    Finish(clip, 0.002, 0.25);
    return clip;
}

// A fall into the deep: a whistle gliding down more than two octaves over rushing air, then a
// soft low thump as the character lands somewhere far below.
Buffer Fall() {
    constexpr double kGlideLength = 0.55;
    constexpr double kThumpStart = 0.5;
    Buffer clip(SamplesFor(0.8));
    Oscillator whistle(0.1, 0.0);
    Oscillator thump(0.2, 0.0);
    const Envelope whistleEnvelope{0.05, 0.3};
    const Envelope thumpEnvelope{0.006, 0.07};
    Noise noise(0xFA11u);
    OnePole airA;
    OnePole airB;
    for (std::size_t i = 0; i < clip.size(); ++i) {
        const double t = TimeOf(i);
        const double progress = SmoothStep(t / kGlideLength);
        const double cutoff = Glide(2400.0, 500.0, progress);
        const double air = airB.LowPass(airA.LowPass(noise.Next(), cutoff), cutoff);
        const double fall =
            (whistle.Next(Glide(900.0, 180.0, progress)) + 1.5 * air) * whistleEnvelope.At(t);
        const double landing = thump.Next(Glide(110.0, 60.0, (t - kThumpStart) / 0.15)) *
                               thumpEnvelope.At(t - kThumpStart);
        clip[i] = 0.6 * fall + landing;
    }
    Finish(clip, 0.003, 0.12);
    return clip;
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
    {"goal.wav", Goal},
    {"fall.wav", Fall},
};

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path folder;
    if (int code = synth::OutputFolder(argc, argv, "sfxgen", SFXGEN_DEFAULT_OUT_DIR, folder);
        code >= 0)
        return code;

    for (const Effect& effect : kEffects) {
        const std::filesystem::path path = folder / effect.fileName;
        const Buffer clip = effect.make();
        const std::string failure = synth::WriteWav(path, clip, kSampleRate);
        if (!failure.empty()) {
            std::fprintf(stderr, "sfxgen: cannot write %s: %s\n", path.c_str(), failure.c_str());
            return 1;
        }
        std::printf("wrote %s (%zu samples, %.0f ms)\n", path.c_str(), clip.size(),
                    1000.0 * static_cast<double>(clip.size()) / kSampleRate);
    }
    return 0;
}
