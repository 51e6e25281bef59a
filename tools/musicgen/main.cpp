// musicgen composes the game's background music, music_calm.wav: a calm loop of sixteen bars at
// 84 beats a minute in D major (Dmaj7, Bm7, Gmaj7, A with an added fourth, twice), with a soft pad,
// a round bass, a music-box arpeggio and, the second time round, a slow melody. Every note is
// rendered into a circular buffer, so the tails of the last bar ring on into the first and the loop
// has no seam: the file is meant to be played looped from its first sample. 4-bit IMA ADPCM mono at
// 16000 Hz (the sounds are soft and nothing in them lies above 6 kHz), peaking at -4 dBFS. The file
// is committed under assets/audio; after changing the music here, rerun with `cmake --build <build>
// --target musicgen && <build>/tools/musicgen/musicgen assets/audio` from the repository root and
// commit the new file. Without an argument it writes to the repository's assets/audio folder.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Synth.h"

namespace {

constexpr double kSampleRate = 16000.0;
constexpr double kBeatsPerMinute = 84.0;
constexpr double kBeat = 60.0 / kBeatsPerMinute;
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 16;
constexpr double kLoopSeconds = kBars * kBeatsPerBar * kBeat;

// The frequency of a MIDI note number (69 is A4 at 440 Hz).
double Hz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// MIDI numbers of the notes used, named as a score would.
enum Note : int {
    D2 = 38,
    E2 = 40,
    G2 = 43,
    A2 = 45,
    B2 = 47,
    D3 = 50,
    E3 = 52,
    Fs3 = 54,
    G3 = 55,
    A3 = 57,
    B3 = 59,
    Cs4 = 61,
    D4 = 62,
    E4 = 64,
    Fs4 = 66,
    G4 = 67,
    A4 = 69,
    B4 = 71,
    Cs5 = 73,
    D5 = 74,
    E5 = 76,
    Fs5 = 78,
    A5 = 81,
};

// One chord of the progression, held for two bars.
struct Chord {
    int bass;         // the root, low
    int pad[4];       // four voices of the pad
    int arpeggio[4];  // the music box walks these
};

const Chord kChords[] = {
    {D2, {D3, Fs3, A3, Cs4}, {Fs4, A4, Cs5, E5}},  // Dmaj7
    {B2, {D3, Fs3, A3, B3}, {D4, Fs4, A4, D5}},    // Bm7
    {G2, {D3, Fs3, G3, B3}, {B4, D5, Fs5, D5}},    // Gmaj7
    {A2, {D3, E3, A3, Cs4}, {E4, A4, Cs5, E5}},    // A with an added fourth
};

// The slow tune of the second time round: a note and its length in beats, rests as note 0.
struct MelodyNote {
    int note;
    double beats;
};

const MelodyNote kMelody[] = {
    {A4, 3},  {Fs4, 1}, {E4, 2},  {D4, 2},  // over Dmaj7
    {Fs4, 3}, {E4, 1},  {D4, 2},  {B3, 2},  // over Bm7
    {D4, 2},  {E4, 2},  {Fs4, 2}, {B4, 2},  // over Gmaj7
    {A4, 3},  {G4, 1},  {E4, 4},            // over A, leaning back to D at the top of the loop
};

// The loop being written: notes are added into it modulo its length.
class Loop {
public:
    Loop() : samples_(synth::SamplesFor(kLoopSeconds, kSampleRate), 0.0) {}

    // Adds `voice(t)` for t from 0 to `seconds` at loop time `start`, wrapping past the end.
    template <class Voice>
    void Add(double start, double seconds, Voice&& voice) {
        const std::size_t first = synth::SamplesFor(start, kSampleRate);
        const std::size_t count = synth::SamplesFor(seconds, kSampleRate);
        for (std::size_t i = 0; i < count; ++i)
            samples_[(first + i) % samples_.size()] += voice(static_cast<double>(i) / kSampleRate);
    }

    synth::Buffer& Samples() { return samples_; }

private:
    synth::Buffer samples_;
};

// A swell that rises over `attack`, holds until `hold` and fades over `release`: the pad's shape.
double Swell(double t, double attack, double hold, double release) {
    if (t < attack)
        return 0.5 - 0.5 * std::cos(3.14159265358979 * t / attack);
    if (t < hold)
        return 1.0;
    return std::exp(-(t - hold) / release);
}

// The pad: each voice is two sines a few cents apart, so it breathes with a slow beat.
void AddPad(Loop& loop, double start, const Chord& chord) {
    const double hold = 2 * kBeatsPerBar * kBeat;
    for (int voice = 0; voice < 4; ++voice) {
        const double frequency = Hz(chord.pad[voice]);
        synth::Oscillator a(0.08, 0.02, kSampleRate);
        synth::Oscillator b(0.08, 0.02, kSampleRate);
        synth::OnePole warmth(kSampleRate);
        loop.Add(start, hold + 2.5, [&](double t) {
            const double tone = a.Next(frequency) + b.Next(frequency * 1.0035);
            return 0.05 * warmth.LowPass(tone, 1400.0) * Swell(t, 1.2, hold - 0.4, 0.9);
        });
    }
}

// The bass: a round low note on the first and third beat of each bar.
void AddBass(Loop& loop, double start, const Chord& chord) {
    const int notes[] = {chord.bass, chord.bass, chord.bass, chord.bass + 7};
    for (int hit = 0; hit < 4; ++hit) {
        synth::Oscillator body(0.25, 0.05, kSampleRate);
        const synth::Envelope envelope{0.02, 0.55};
        const double frequency = Hz(notes[hit]);
        loop.Add(start + hit * 2 * kBeat, 2 * kBeat + 1.0,
                 [&](double t) { return 0.16 * body.Next(frequency) * envelope.At(t); });
    }
}

// The music box: eighth notes walking up and down the chord, softly, with a bell's ring.
void AddArpeggio(Loop& loop, double start, const Chord& chord, bool secondTime) {
    const int walk[] = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int step = 0; step < 16; ++step) {
        // The second time round leaves room for the melody: only every other note.
        if (secondTime && step % 2 == 1)
            continue;
        const double frequency = Hz(chord.arpeggio[walk[step % 8]]);
        synth::Oscillator bell(0.0, 0.12, kSampleRate);
        synth::Oscillator overtone(0.0, 0.0, kSampleRate);
        const synth::Envelope envelope{0.004, 0.35};
        const double accent = step % 4 == 0 ? 1.0 : 0.7;
        loop.Add(start + step * 0.5 * kBeat, 1.6, [&](double t) {
            const double ring = bell.Next(frequency) + 0.2 * overtone.Next(frequency * 4.0);
            return 0.05 * accent * ring * envelope.At(t);
        });
    }
}

// The melody: a soft flute-like sine with a slow vibrato that comes in after the attack.
void AddMelody(Loop& loop, double start) {
    double at = start;
    for (const MelodyNote& note : kMelody) {
        const double length = note.beats * kBeat;
        if (note.note != 0) {
            const double frequency = Hz(note.note);
            synth::Oscillator voice(0.12, 0.04, kSampleRate);
            loop.Add(at, length + 0.8, [&](double t) {
                const double vibrato =
                    1.0 + 0.004 * std::sin(2 * 3.14159265 * 5.0 * t) * std::min(t / 0.6, 1.0);
                return 0.075 * voice.Next(frequency * vibrato) *
                       Swell(t, 0.12, length - 0.05, 0.25);
            });
        }
        at += length;
    }
}

synth::Buffer Compose() {
    Loop loop;
    for (int bar = 0; bar < kBars; bar += 2) {
        const double start = bar * kBeatsPerBar * kBeat;
        const Chord& chord = kChords[(bar / 2) % 4];
        const bool secondTime = bar >= kBars / 2;
        AddPad(loop, start, chord);
        AddBass(loop, start, chord);
        AddArpeggio(loop, start, chord, secondTime);
    }
    AddMelody(loop, kBars / 2 * kBeatsPerBar * kBeat);
    synth::NormalizePeak(loop.Samples(), 4.0);
    return loop.Samples();
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path folder;
    if (int code = synth::OutputFolder(argc, argv, "musicgen", MUSICGEN_DEFAULT_OUT_DIR, folder);
        code >= 0)
        return code;

    const std::filesystem::path path = folder / "music_calm.wav";
    const synth::Buffer music = Compose();
    if (std::string failure = synth::WriteImaAdpcmWav(path, music, kSampleRate); !failure.empty()) {
        std::fprintf(stderr, "musicgen: cannot write %s: %s\n", path.c_str(), failure.c_str());
        return 1;
    }
    std::printf("wrote %s (%zu samples, %.1f s loop)\n", path.c_str(), music.size(),
                static_cast<double>(music.size()) / kSampleRate);
    return 0;
}
