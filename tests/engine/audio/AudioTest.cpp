/*
 * Tests sound playback through the Audio subsystem and WAV reading through AudioClip. The fixture
 * tests ask for sounds, advance the engine frame by frame, then read back the recorded playbacks,
 * gains and error lines; two of them open a device on SDL's dummy driver and the rest open none.
 * The clip tests build WAV bytes in memory and hand them over directly or through a temporary
 * file. The number of frames run between two sounds matters, because it decides the recorded times
 * and how far the music's ducking has come.
 */
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "support/TestEngine.h"

namespace {

// Appends the lowest `size` bytes of the value, lowest first: 44100 is 0xAC44, so with size 2 it
// becomes 0x44, 0xAC. The size must not pass 4, since shifting a 32-bit value by 32 is undefined.
void PutLittleEndian(std::vector<uint8_t>& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A WAV file in memory: the RIFF header, a "fmt " chunk and `frames` frames of silence.
std::vector<uint8_t> MakeWav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                             uint32_t frames, bool withData = true) {
    std::vector<uint8_t> bytes;
    // Copies exactly four characters, which is why the tag "fmt " needs its trailing space.
    auto text = [&](const char* chars) { bytes.insert(bytes.end(), chars, chars + 4); };
    auto u32 = [&](uint32_t value) { PutLittleEndian(bytes, value, 4); };
    auto u16 = [&](uint16_t value) { PutLittleEndian(bytes, value, 2); };
    // Bytes in one frame: 2 channels of 16 bits give 4. One channel of 4 bits gives 4 / 8 = 0, so
    // such a file has a data chunk with no bytes in it.
    uint32_t blockAlign = channels * bits / 8;
    text("RIFF");
    // Holds the place of the RIFF size, which is known only once everything else is written.
    u32(0);
    text("WAVE");
    text("fmt ");
    // The format fields that follow add up to 16 bytes: 2 + 2 + 4 + 4 + 2 + 2.
    u32(16);
    u16(format);
    u16(channels);
    u32(rate);
    u32(rate * blockAlign);
    u16(static_cast<uint16_t>(blockAlign));
    u16(bits);
    // Without data the file ends right after the format chunk, at byte 36.
    if (withData) {
        text("data");
        u32(frames * blockAlign);
        bytes.resize(bytes.size() + frames * blockAlign, 0);
    }
    // The RIFF size leaves out its own tag and size field, 8 bytes together. A mono 16-bit file of
    // 100 frames is 44 + 200 = 244 bytes long, so 236 is stored.
    uint32_t riffSize = static_cast<uint32_t>(bytes.size() - 8);
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
    return bytes;
}

// An IMA ADPCM WAV file in memory: `blocks` silent blocks of `blockAlign` bytes per channel set,
// with a fact chunk of `factFrames` frames unless that is negative.
std::vector<uint8_t> MakeImaWav(uint16_t channels, uint16_t blockAlign, uint16_t samplesPerBlock,
                                uint32_t blocks, int64_t factFrames) {
    std::vector<uint8_t> bytes;
    auto text = [&](const char* chars) { bytes.insert(bytes.end(), chars, chars + 4); };
    auto u32 = [&](uint32_t value) { PutLittleEndian(bytes, value, 4); };
    auto u16 = [&](uint16_t value) { PutLittleEndian(bytes, value, 2); };
    text("RIFF");
    u32(0);
    text("WAVE");
    text("fmt ");
    // Four bytes more than plain PCM: the length of the extra part and the samples per block.
    u32(20);
    // The WAV format tag of IMA ADPCM.
    u16(0x11);
    u16(channels);
    // The rate is fixed, and the message expected for a damaged format chunk quotes it.
    u32(16000);
    u32(8000);
    u16(blockAlign);
    u16(4);
    // Length in bytes of the extra part, which is just the 16-bit samples per block.
    u16(2);
    u16(samplesPerBlock);
    // Zero still writes a fact chunk; only a negative count leaves it out.
    if (factFrames >= 0) {
        text("fact");
        u32(4);
        u32(static_cast<uint32_t>(factFrames));
    }
    text("data");
    // blockAlign already covers all channels, so the channel count does not enter here: 4 blocks
    // of 256 bytes make 1024.
    u32(blocks * blockAlign);
    bytes.resize(bytes.size() + blocks * blockAlign, 0);
    return bytes;
}

class AudioTest : public ::testing::Test {
protected:
    AudioTest() : audio(*engine.Engine().GetSubsystem<engine::Audio>()) {}

    // Must stay declared before `audio`: members are initialized in order of declaration, and the
    // reference is taken from this engine. GoogleTest builds a new fixture for each test, so no
    // playbacks or log lines carry over.
    test::TestEngine engine;
    engine::Audio& audio;
};

TEST_F(AudioTest, TwoOverlappingOneShotsAreBothRecorded) {
    engine::Object& speaker = engine.CreateObject("Speaker");
    auto& source = speaker.AddComponent<engine::AudioSource>();
    // The source's volume multiplies the one-shot's own: 0.5 * 0.8 gives the 0.4 expected of the
    // dash, while the arrows stay at 0.5.
    source.volume = 0.5f;
    auto arrow = audio.LoadClip("audio/arrow_button");
    auto dash = audio.LoadClip("audio/dash_button");
    ASSERT_TRUE(arrow && dash);
    // Playbacks carry the number of frames run so far, so the arrows get frame 1 and the dash,
    // three frames later, frame 4.
    engine.RunFrames(1);
    source.PlayOneShot(arrow);
    source.PlayOneShot(arrow);
    engine.RunFrames(3);
    source.PlayOneShot(dash, 0.8f);

    const auto& played = audio.Playbacks();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].clip, "audio/arrow_button");
    EXPECT_EQ(played[1].clip, "audio/arrow_button");
    EXPECT_EQ(played[2].clip, "audio/dash_button");
    EXPECT_EQ(played[0].frame, 1);
    EXPECT_EQ(played[2].frame, 4);
    EXPECT_FLOAT_EQ(played[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(played[2].volume, 0.4f);
    EXPECT_NEAR(played[0].length, 0.12, 1e-6);
    // The dash starts 50 ms into the 120 ms arrow sounds: all three sound together.
    EXPECT_LT(played[2].time, played[0].time + played[0].length);
}

TEST_F(AudioTest, TheMixerGrowsItsChannelsSoNoSoundIsCutOff) {
    // Has to come before OpenDevice, as SDL picks its driver when audio is started. The dummy
    // driver needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(audio.OpenDevice());
    ASSERT_TRUE(audio.Recording());
    std::string error;
    // Ten seconds each, so every one is still sounding when the last starts.
    std::shared_ptr<const engine::AudioClip> longClip =
        engine::AudioClip::FromWav(MakeWav(1, 1, 8000, 16, 80000), "audio/long", "long.wav", error);
    ASSERT_TRUE(longClip) << error;
    const int initialChannels = audio.ChannelCount();
    // More than twice the channels at the start, so doubling them once would not be enough: 8
    // channels would mean 19 sounds.
    const int sounds = initialChannels * 2 + 3;
    for (int i = 0; i < sounds; ++i)
        audio.PlayOneShot(longClip);
    EXPECT_EQ(audio.PlayingCount(), sounds);
    EXPECT_GE(audio.ChannelCount(), sounds);
    EXPECT_EQ(audio.Playbacks().size(), static_cast<size_t>(sounds));
    EXPECT_TRUE(engine.Log().ErrorLines().empty());
    audio.CloseDevice();
}

TEST_F(AudioTest, AMissingClipIsOneErrorLineAndThenSilence) {
    ASSERT_TRUE(engine.LoadScene(R"({"objects": [
        {"name": "Speaker", "components": [{"type": "AudioSource", "clip": "audio/nope"}]}]})"));
    engine.World().Find("Speaker")->GetComponent<engine::AudioSource>()->Play();
    // The second request for the same missing clip also returns null but must not log again.
    EXPECT_EQ(audio.LoadClip("audio/gone"), nullptr);
    EXPECT_EQ(audio.LoadClip("audio/gone"), nullptr);
    // A null clip is accepted quietly: it adds neither an error line nor a playback.
    audio.PlayOneShot(nullptr);
    engine.RunFrames(2);
    // The clip named in the scene is reported with its place in the file, the one asked for in
    // code without. Playing the source whose clip is missing adds no line.
    EXPECT_EQ(engine.Log().ErrorLines(),
              (std::vector<std::string>{
                  R"(Test.json /objects/0/components/0/clip: no asset "audio/nope")"
                  R"( (assets/audio/nope.wav); it stays silent)",
                  R"(no asset "audio/gone" (assets/audio/gone.wav); it stays silent)"}));
    EXPECT_TRUE(audio.Playbacks().empty());
}

TEST_F(AudioTest, TheEffectsBusScalesAndMutesWhatPlaysAtOnce) {
    struct Case {
        float busVolume;
        bool muted;
        float heard;  // what a one-shot at 0.5 reaches the mixer with
    };
    // The bus volume is held between 0 and 1: -3 acts as 0 and 7 as 1, so the one-shot's 0.5 is
    // never raised.
    const Case cases[] = {{1.0f, false, 0.5f},
                          {0.4f, false, 0.2f},
                          {1.0f, true, 0.0f},
                          {-3.0f, false, 0.0f},
                          {7.0f, false, 0.5f}};
    auto tick = audio.LoadClip("audio/ui_button");
    ASSERT_TRUE(tick);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.busVolume << (c.muted ? " muted" : ""));
        audio.SetBusVolume(engine::AudioBus::Effects, c.busVolume);
        audio.SetBusMuted(engine::AudioBus::Effects, c.muted);
        // Each case reads entry 0, so the sounds of the case before must go first. A muted sound
        // is still recorded, with volume 0.
        audio.ClearPlaybacks();
        audio.PlayOneShot(tick, 0.5f);
        ASSERT_EQ(audio.Playbacks().size(), 1u);
        EXPECT_FLOAT_EQ(audio.Playbacks()[0].volume, c.heard);
    }
    // The music bus is its own.
    EXPECT_FLOAT_EQ(audio.BusGain(engine::AudioBus::Music), 1.0f);
}

TEST_F(AudioTest, TheMusicDucksUnderAnEffectAndComesBackOnceItIsOver) {
    auto music = audio.LoadClip("audio/music_calm");
    auto arrow = audio.LoadClip("audio/arrow_button");  // 0.12 s
    ASSERT_TRUE(music && arrow);
    audio.PlayMusic(music, 0.8f);
    audio.SetBusVolume(engine::AudioBus::Music, 0.5f);
    engine.RunFrames(2);
    EXPECT_FLOAT_EQ(audio.MusicGain(), 0.4f) << "volume times bus, nothing ducks";

    audio.PlayOneShot(arrow);
    // At 60 frames a second the arrow's 0.12 s lasts a little over 7 frames, so it is still
    // sounding after 6.
    engine.RunFrames(6);  // 0.1 s: past the attack, still under the effect
    EXPECT_FLOAT_EQ(audio.Duck(), engine::Audio::kDuckLevel);
    EXPECT_FLOAT_EQ(audio.MusicGain(), 0.4f * engine::Audio::kDuckLevel);
    // Now 12 frames, or 0.2 s, have passed since the arrow began. The duck level must lie strictly
    // between its two ends, which shows that the music returns gradually.
    engine.RunFrames(6);  // the effect is over; the music is on its way back
    EXPECT_GT(audio.Duck(), engine::Audio::kDuckLevel);
    EXPECT_LT(audio.Duck(), 1.0f);
    // Long enough for the music to come back in full, so the muted effect below starts from a duck
    // of exactly 1.
    engine.RunFrames(40);
    EXPECT_FLOAT_EQ(audio.Duck(), 1.0f);

    // A muted effect is not heard, so the music does not make way for it.
    audio.SetBusMuted(engine::AudioBus::Effects, true);
    audio.PlayOneShot(arrow);
    engine.RunFrames(6);
    EXPECT_FLOAT_EQ(audio.Duck(), 1.0f);
    // Muting the music silences it at once; asking for the same clip again keeps it looping.
    audio.SetBusMuted(engine::AudioBus::Music, true);
    EXPECT_FLOAT_EQ(audio.MusicGain(), 0.0f);
    audio.PlayMusic(music, 0.8f);
    EXPECT_EQ(audio.Music(), music);
    // A null clip is how the music is stopped.
    audio.PlayMusic(nullptr);
    EXPECT_EQ(audio.Music(), nullptr);
}

TEST_F(AudioTest, OnADeviceTheMusicLoopsOnItsOwnChannelBesideTheEffects) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(audio.OpenDevice());
    auto music = audio.LoadClip("audio/music_calm");
    auto arrow = audio.LoadClip("audio/arrow_button");
    ASSERT_TRUE(music && arrow);
    audio.PlayMusic(music);
    audio.PlayOneShot(arrow);
    audio.PlayOneShot(arrow);
    EXPECT_EQ(audio.PlayingCount(), 2) << "the music is not counted among the effects";
    // Changing the bus and pausing while sounds are on the device is checked only through the log,
    // which must stay empty.
    audio.SetBusVolume(engine::AudioBus::Effects, 0.3f);
    audio.SetPaused(true);
    audio.SetPaused(false);
    EXPECT_TRUE(engine.Log().ErrorLines().empty());
    audio.CloseDevice();
    EXPECT_EQ(audio.Music(), music) << "the music is still chosen; it plays when a device opens";
}

TEST(AudioClipTest, FilesThatAreNotPlayableWavSayWhatIsWrong) {
    struct Case {
        std::vector<uint8_t> bytes;
        const char* message;
    };
    std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    // A complete 12-byte header with nothing after it; the size 4 counts just the "WAVE" tag.
    std::vector<uint8_t> noFormat = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
    // Each entry gets one step further into the file or fails on another format field. In the IMA
    // entry a mono block of 256 bytes holds 505 samples, so the claimed 500 does not fit.
    const std::vector<Case> cases = {
        {text, "x.wav: not a WAV file (no RIFF/WAVE header)"},
        {noFormat, "x.wav: no \"fmt \" chunk"},
        {MakeWav(1, 1, 44100, 16, 0, false), "x.wav: no \"data\" chunk"},
        {MakeWav(2, 1, 44100, 4, 10),
         "x.wav: unsupported sample format 2 with 4 bits (PCM 8/16/24/32 bit, 32-bit float or "
         "4-bit IMA ADPCM)"},
        {MakeImaWav(1, 256, 500, 2, -1), "x.wav: damaged \"fmt \" chunk (1 channels, 16000 Hz)"},
        {MakeWav(1, 0, 44100, 16, 10), "x.wav: damaged \"fmt \" chunk (0 channels, 44100 Hz)"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.message);
        std::string error;
        // Messages start with the file name given as third argument, not with the asset path.
        EXPECT_EQ(engine::AudioClip::FromWav(testCase.bytes, "audio/x", "x.wav", error), nullptr);
        EXPECT_EQ(error, testCase.message);
    }
    std::string error;
    // Format 3 is floating point; 24000 frames at 48000 Hz last half a second.
    auto stereo =
        engine::AudioClip::FromWav(MakeWav(3, 2, 48000, 32, 24000), "audio/x", "x.wav", error);
    ASSERT_TRUE(stereo) << error;
    EXPECT_DOUBLE_EQ(stereo->Length(), 0.5);
    EXPECT_EQ(stereo->Channels(), 2);
}

TEST(AudioClipTest, CompressedClipsEndWhereTheirFactChunkSaysAndNeverPastTheirBlocks) {
    struct Case {
        uint16_t channels;
        uint16_t blockAlign;
        uint16_t samplesPerBlock;
        uint32_t blocks;
        int64_t factFrames;
        int64_t frames;
    };
    // The expected count is the smaller of the fact chunk's and what the blocks hold. A mono block
    // of 256 bytes has a 4-byte header that carries one sample, then 252 bytes of two samples
    // each: 505. Four blocks hold 2020 frames, so 1900 is kept and 9000 is cut to 2020. A stereo
    // block doubles the bytes and still holds 505 frames.
    const std::vector<Case> cases = {
        {1, 256, 505, 4, -1, 4 * 505},    // no fact chunk: every block whole
        {1, 256, 505, 4, 1900, 1900},     // the last block padded past the clip's end
        {1, 256, 505, 4, 9000, 4 * 505},  // a fact chunk that claims more than is there
        {2, 512, 505, 3, 1200, 1200},     // stereo blocks
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(std::to_string(testCase.channels) + " channels, fact " +
                     std::to_string(testCase.factFrames));
        std::string error;
        auto clip = engine::AudioClip::FromWav(
            MakeImaWav(testCase.channels, testCase.blockAlign, testCase.samplesPerBlock,
                       testCase.blocks, testCase.factFrames),
            "audio/x", "x.wav", error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->Frames(), testCase.frames);
        EXPECT_EQ(clip->Channels(), testCase.channels);
    }
}

// A loaded file is known by its header; its samples are read when a mixer first asks, so the
// bytes the mixer gets are the whole file, whatever stands before the samples.
TEST(AudioClipTest, AFileIsKnownByItsHeaderAndReadWholeWhenMixed) {
    // Works only on files from MakeWav, whose format chunk ends at byte 36 (12 + 8 + 16). The size
    // should be even, because RIFF pads odd chunks with a byte that is not added here.
    auto withChunkBefore = [](std::vector<uint8_t> wav, uint32_t size) {
        // A chunk the reader skips, between the format and the samples.
        std::vector<uint8_t> chunk = {'L', 'I', 'S', 'T'};
        for (int i = 0; i < 4; ++i)
            chunk.push_back(static_cast<uint8_t>(size >> (8 * i)));
        chunk.resize(chunk.size() + size, 'x');
        wav.insert(wav.begin() + 36, chunk.begin(), chunk.end());
        return wav;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        double length;
        std::string error;
    };
    // With 9000 bytes put in front, the data chunk starts at byte 36 + 8 + 9000 = 9044. An empty
    // byte list marks the case whose file is built in the loop.
    const std::vector<Case> cases = {
        {"short", MakeWav(1, 1, 8000, 16, 100), 100 / 8000.0, ""},
        {"long", MakeWav(1, 2, 44100, 16, 44100), 1.0, ""},
        {"a long chunk before the samples", withChunkBefore(MakeWav(1, 1, 8000, 8, 8000), 9000),
         1.0, ""},
        {"samples cut short", {}, 0.5, ""},
        {"no samples after a long chunk", withChunkBefore(MakeWav(1, 1, 8000, 16, 0, false), 9000),
         0.0, ": no \"data\" chunk"},
    };
    const std::string folder = ::testing::TempDir();
    // Taken by copy, since the case with no bytes is filled in below.
    for (Case testCase : cases) {
        SCOPED_TRACE(testCase.name);
        if (testCase.bytes.empty()) {
            // The header promises a second; the file holds half of it.
            testCase.bytes = MakeWav(1, 1, 8000, 16, 8000);
            // Removes 8000 bytes, which are 4000 frames of 2 bytes, so the length must come from
            // what is there: 0.5 s.
            testCase.bytes.resize(testCase.bytes.size() - 8000);
        }
        // All cases share this path, and each overwrites the file of the one before.
        const std::string path = folder + "/clip.wav";
        {
            std::FILE* file = std::fopen(path.c_str(), "wb");
            ASSERT_TRUE(file);
            std::fwrite(testCase.bytes.data(), 1, testCase.bytes.size(), file);
            // The file must be closed before loading, or buffered bytes might not have reached it
            // yet.
            std::fclose(file);
        }
        std::string error;
        auto clip = engine::AudioClip::LoadWav(path, "audio/clip", "clip.wav", error);
        if (!testCase.error.empty()) {
            EXPECT_EQ(clip, nullptr);
            EXPECT_EQ(error, "clip.wav" + testCase.error);
            continue;
        }
        ASSERT_TRUE(clip) << error;
        EXPECT_DOUBLE_EQ(clip->Length(), testCase.length);
        // Must run before the next case rewrites the file, since the samples may be read from it
        // only now.
        EXPECT_EQ(clip->WavBytes(), testCase.bytes);
    }
}

TEST_F(AudioTest, TheGamesControlSoundsLoadAsShortClips) {
    for (const char* name : {"audio/ui_button", "audio/arrow_button", "audio/dash_button",
                             "audio/switch_button", "audio/rotation_button"}) {
        SCOPED_TRACE(name);
        auto clip = audio.LoadClip(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->AssetPath(), name);
        // The bounds are wide, but the overlap and ducking tests count frames against the arrow's
        // 0.12 s, so that clip cannot change length freely within them.
        EXPECT_GT(clip->Length(), 0.05);
        EXPECT_LT(clip->Length(), 0.4);
    }
    // The moments of a level's end are longer, and the music is a loop of many bars.
    auto goal = audio.LoadClip("audio/goal");
    auto fall = audio.LoadClip("audio/fall");
    auto music = audio.LoadClip("audio/music_calm");
    // A missing clip comes back as null, so this stops the test before a length is read through
    // it.
    ASSERT_TRUE(goal && fall && music);
    EXPECT_LT(goal->Length(), 1.5);
    EXPECT_LT(fall->Length(), 1.0);
    EXPECT_GT(music->Length(), 30.0);
}

}  // namespace
