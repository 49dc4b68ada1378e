// Clips, decoding, the mixer and audio sources. Headless runs advance the
// mixer by game time, so positions here are exact sample counts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioFile.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioResources.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "tests/support/TestFiles.h"

namespace pt {
namespace {

using ptable::test::ReadBytes;
using ptable::test::TempFolder;

namespace fs = std::filesystem;

// A quiet sine of `seconds` at `rate`, so lengths and positions are known.
AudioData Tone(double seconds, int rate, int channels = 1, float amplitude = 0.25f) {
    AudioData d;
    d.channels = channels;
    d.sampleRate = rate;
    // Rounding to the nearest frame keeps a product that lands a hair under a whole number from
    // losing a frame: 0.01 s at 48000 Hz must give 480, since other tests count frames exactly.
    auto frames = static_cast<long long>(std::llround(seconds * rate));
    d.samples.resize(static_cast<size_t>(frames * channels));
    // Samples are interleaved, so channel c of frame i sits at i * channels + c, and the channels
    // of a frame carry the same value. The phase comes from i rather than from a running sum, so
    // long tones gather no rounding error.
    for (long long i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            d.samples[static_cast<size_t>(i * channels + c)] =
                amplitude * static_cast<float>(std::sin(2 * 3.14159265 * 440 * i / rate));
    return d;
}

// ------------------------------------------------------------------ decoding

struct FormatCase {
    // Becomes part of the test's name and of its folder's, so it must stay within the letters,
    // digits and underscores gtest accepts.
    const char* name;
    AudioFileFormat format;
    const char* extension;
    double tolerance;  // seconds; MP3 frames pad the end
};

// Holds no state of its own. It exists so that the suite below can run one body per format, each
// reported as its own test.
class AudioFormats : public ::testing::TestWithParam<FormatCase> {};

// Writes a tone of known length with our own writer, then takes it through the three ways in: a
// clip from the file, a decode from memory and the header probe. The formats differ only in how
// far the length may be off.
TEST_P(AudioFormats, DecodeToTheirLengthFromFileAndFromMemory) {
    const FormatCase& c = GetParam();
    fs::path dir = TempFolder(std::string("fmt_") + c.name);
    fs::path file = dir / (std::string("clip") + c.extension);
    std::string error;
    ASSERT_TRUE(WriteAudioFile(file.string(), c.format, Tone(2.5, 44100), error)) << error;

    auto clip = AudioClip::FromFile(file.string(), "clip", error);
    ASSERT_TRUE(clip) << "decoding " << file << ": " << error;
    EXPECT_TRUE(clip->IsReadyToPlay());
    EXPECT_EQ(clip->SampleRate(), 44100);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_NEAR(clip->Length(), 2.5, c.tolerance) << c.name;

    AudioData fromMemory;
    ASSERT_TRUE(DecodeAudioBytes(ReadBytes(file), fromMemory, error)) << error;
    // Exact even for the lossy formats: padding may change the length against the 2.5 s written,
    // but both routes read the same bytes and must come to the same count.
    EXPECT_EQ(fromMemory.Frames(), clip->Frames()) << "memory and file decoding differ";

    double probed = 0;
    ASSERT_TRUE(ProbeAudioBytes(ReadBytes(file), probed, error)) << error;
    EXPECT_NEAR(probed, 2.5, c.tolerance) << c.name << ": the header's length";
}

// WAV gets no tolerance, as 2.5 s at 44100 Hz is exactly 110250 frames. The 0.06 s for MP3 is 2646
// frames, a little over two MP3 frames of 1152 samples. The last argument names the tests after
// the format instead of a number.
INSTANTIATE_TEST_SUITE_P(Formats, AudioFormats,
                         ::testing::Values(FormatCase{"wav", AudioFileFormat::Wav16, ".wav", 0},
                                           FormatCase{"ogg", AudioFileFormat::OggVorbis, ".ogg",
                                                      0.001},
                                           FormatCase{"mp3", AudioFileFormat::Mp3, ".mp3", 0.06}),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers a web page that came in place of a sound, and no bytes at all. The error is cleared in
// between, so the second check can't pass on the first call's message.
TEST(AudioDecoding, BytesThatAreNoSoundFailWithAReason) {
    AudioData d;
    std::string error;
    EXPECT_FALSE(DecodeAudioBytes("<html>404 Not Found</html>", d, error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(DecodeAudioBytes("", d, error));
    EXPECT_FALSE(error.empty());
}

// Both clips come back at once and settle later, so their state is read after the waits. Waiting
// for each with a limit turns a stuck worker into a failed test instead of a hanging one.
TEST(AudioDecoding, BackgroundDecodeSettlesLoadedOrFailed) {
    fs::path dir = TempFolder("bg");
    std::string error;
    ASSERT_TRUE(WriteAudioFile((dir / "a.ogg").string(), AudioFileFormat::OggVorbis,
                               Tone(0.5, 22050), error))
        << error;
    auto good = AudioClip::DecodeInBackground(
        "good", std::make_shared<const std::string>(ReadBytes(dir / "a.ogg")));
    auto bad = AudioClip::DecodeInBackground("bad", std::make_shared<const std::string>("junk"));
    ASSERT_TRUE(good->WaitUntilSettled(10));
    ASSERT_TRUE(bad->WaitUntilSettled(10));
    EXPECT_EQ(good->LoadState(), AudioLoadState::Loaded) << good->Error();
    EXPECT_NEAR(good->Length(), 0.5, 0.001);
    EXPECT_EQ(bad->LoadState(), AudioLoadState::Failed);
    EXPECT_FALSE(bad->Error().empty());
    EXPECT_EQ(bad->Length(), 0);
}

// A long clip is handed out after its first moments while the rest decodes on
// the worker; played straight away it must sound exactly like the whole clip
// decoded first, and one dropped half-way must not keep the worker busy. A
// clip whose file arrived after it was handed out (a page's fetch) is decoded
// the same way, on the worker from the start.
TEST(AudioDecoding, LongClipsPlayAtOnceAndSoundAsIfDecodedWhole) {
    fs::path dir = TempFolder("progressive");
    struct Case {
        const char* file;
        AudioFileFormat format;
        double seconds;
        int rate;
        int channels;
    };
    // The cases mix formats, clip rates, mono and stereo, and one short clip among the long ones,
    // so the same comparisons cover resampled playback in each of these shapes.
    const Case cases[] = {{"long.ogg", AudioFileFormat::OggVorbis, 6.0, 44100, 1},
                          {"long.wav", AudioFileFormat::Wav16, 4.0, 22050, 2},
                          {"short.ogg", AudioFileFormat::OggVorbis, 0.5, 44100, 1},
                          {"long.mp3", AudioFileFormat::Mp3, 3.0, 44100, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = (dir / c.file).string();
        std::string error;
        ASSERT_TRUE(
            WriteAudioFile(path, c.format, Tone(c.seconds, c.rate, c.channels, 0.5f), error))
            << error;
        AudioData whole;
        ASSERT_TRUE(DecodeAudioFile(path, whole, error)) << error;

        // One dropped at once: the worker lets it go (ASan sees any late write).
        AudioClip::FromFile(path, "dropped", error).reset();

        // A clip made empty is already Loading and can be held by others before its file exists.
        // DecodeArrivedFile then fills that same object, so holders of the pointer see it become
        // ready.
        auto arrived = std::make_shared<AudioClip>("arrived");
        EXPECT_EQ(arrived->LoadState(), AudioLoadState::Loading);
        AudioClip::DecodeArrivedFile(arrived, path);
        ASSERT_TRUE(arrived->WaitUntilSettled(10));

        auto fromFile = AudioClip::FromFile(path, "clip", error);
        ASSERT_TRUE(fromFile) << error;
        for (const AudioClipPtr& clip : {fromFile, arrived}) {
            SCOPED_TRACE(clip->Name());
            ASSERT_TRUE(clip->IsReadyToPlay()) << clip->Error();
            // The full count is known before the decode has ended, so a length can be shown early.
            // How far the worker has got is a race, hence the mere upper bound on the next line.
            EXPECT_EQ(clip->Frames(), whole.Frames());
            EXPECT_LE(clip->DecodedFrames(), clip->Frames());

            // Both rendered through the headless mixer, side by side in time. The
            // mixer never waits for the decoder; in real time the worker is far
            // ahead, so here each frame's worth waits for its samples first.
            AudioSource progressive, reference;
            // The two sources take turns in the one shared mixer. It sums whatever plays, so they
            // must not overlap, or one buffer would hold both sounds.
            progressive.SetClip(clip);
            reference.SetClip(AudioClip::FromData("whole", whole));
            progressive.Play();
            const long long outFrames = static_cast<long long>(c.seconds * AudioMixer::kOutputRate);
            std::vector<float> a(static_cast<size_t>(outFrames) * 2), b(a.size());
            // 800 output frames, one step of a 60 Hz loop.
            constexpr long long kSlice = AudioMixer::kOutputRate / 60;
            for (long long at = 0; at < outFrames; at += kSlice) {
                const long long n = std::min(kSlice, outFrames - at);
                // Output frames are converted to clip frames, rounding down, and 2 are added
                // because linear interpolation also reads the clip frame after the position. At
                // 44100 Hz the first slice ends at 800 * 44100 / 48000 = 735 and waits for 737.
                // The last slice asks for more than the clip has, so the wait must also return
                // when the decode ends.
                clip->WaitForFrames((at + n) * c.rate / AudioMixer::kOutputRate + 2);
                AudioMixer::Main().Render(a.data() + at * 2, n);
            }
            // Needed even after the whole duration was rendered: an MP3's padding may make the
            // clip longer than c.seconds, and it would then still be playing into the reference's
            // buffer.
            progressive.Stop();
            reference.Play();
            // Rendered in one call where the other took many, so exact equality also shows that
            // the size of a render call doesn't change the sound.
            AudioMixer::Main().Render(b.data(), outFrames);
            reference.Stop();
            EXPECT_EQ(a, b) << "playback while decoding differs from the whole clip";

            // Waits for the decode to finish before the full samples are compared; until then a
            // copy could be incomplete.
            EXPECT_EQ(clip->WaitForFrames(clip->Frames()), whole.Frames());
            EXPECT_TRUE(clip->IsFullyDecoded());
            EXPECT_TRUE(clip->Error().empty()) << clip->Error();
            ASSERT_EQ(clip->Frames(), whole.Frames());
            EXPECT_EQ(clip->CopySamples(), whole.samples) << "the decoded samples differ";
        }
    }
}

// A long clip is handed out before any of it is decoded. Played at once, its
// first samples must be the clip's own, not silence: the mixer waits for the
// opening, on game time and with a device pulling alike, even with a
// download queued on the worker ahead of it.
TEST(AudioDecoding, TheOpeningOfALongClipIsNeverPlayedAsSilence) {
    fs::path dir = TempFolder("opening");
    const std::string path = (dir / "speech.ogg").string();
    std::string error;
    ASSERT_TRUE(WriteAudioFile(path, AudioFileFormat::OggVorbis, Tone(3.0, 24000, 1, 0.5f), error))
        << error;
    ASSERT_TRUE(WriteAudioFile((dir / "ahead.mp3").string(), AudioFileFormat::Mp3,
                               Tone(20, 48000, 2), error))
        << error;
    AudioData whole;
    ASSERT_TRUE(DecodeAudioFile(path, whole, error)) << error;
    const auto ahead = std::make_shared<const std::string>(ReadBytes(dir / "ahead.mp3"));

    // The flag is set by hand and no device is opened, so this thread still does the rendering in
    // both rounds. Only the mixer's idea of who drives it changes.
    for (const bool devicePulls : {false, true}) {
        SCOPED_TRACE(devicePulls ? "a device pulls" : "game time");
        auto download = AudioClip::DecodeInBackground("ahead", ahead);
        AudioMixer::Main().SetDevicePulls(devicePulls);
        auto clip = AudioClip::FromFile(path, "speech", error);
        ASSERT_TRUE(clip) << error;
        ASSERT_TRUE(clip->IsReadyToPlay());
        // Guards the premise of the test: if no opening were left to wait for, the comparison
        // below would pass without the mixer having waited.
        EXPECT_GT(clip->OpeningFrames(), 0) << "the opening was decoded before the clip came back";

        // A fifth of a second, as frames of a 60 Hz loop would take it.
        constexpr long long kFrame = AudioMixer::kOutputRate / 60;
        // 12 * 800 = 9600 output frames, which take 4800 frames of the 24 kHz clip.
        constexpr long long kFrames = 12 * kFrame;
        std::vector<float> played(kFrames * 2), expected(played.size());
        AudioSource source, reference;
        source.SetClip(clip);
        source.Play();
        for (long long at = 0; at < kFrames; at += kFrame)
            AudioMixer::Main().Render(played.data() + at * 2, kFrame);
        // Kept for comparison with the reference, which renders the same number of frames in one
        // call. Equal times show that waiting for samples neither skipped nor repeated a part of
        // the clip.
        const float time = source.Time();
        source.Stop();
        reference.SetClip(AudioClip::FromData("whole", whole));
        reference.Play();
        AudioMixer::Main().Render(expected.data(), kFrames);
        EXPECT_EQ(time, reference.Time());
        reference.Stop();
        // The mixer is shared by the whole process, so the flag must go back or later tests would
        // run as if a device were pulling.
        AudioMixer::Main().SetDevicePulls(false);
        EXPECT_EQ(played, expected) << "the start of the sound was not what the clip holds";
        EXPECT_EQ(clip->WaitForFrames(clip->Frames()), whole.Frames());
    }
}

// DecodeArrivedFile reports nothing to its caller, so the clip itself has to carry the failure:
// its state, a reason and a length of 0. One file holds a web page; the other was not created.
TEST(AudioDecoding, AnArrivedFileThatIsNoSoundFailsWithAReason) {
    fs::path dir = TempFolder("arrived");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the decoder opens it.
    std::ofstream(dir / "junk.ogg") << "<html>404 Not Found</html>";
    for (const fs::path& file : {dir / "junk.ogg", dir / "gone.ogg"}) {
        auto clip = std::make_shared<AudioClip>("arrived");
        AudioClip::DecodeArrivedFile(clip, file.string());
        ASSERT_TRUE(clip->WaitUntilSettled(10)) << file;
        EXPECT_EQ(clip->LoadState(), AudioLoadState::Failed) << file;
        EXPECT_FALSE(clip->Error().empty()) << file;
        EXPECT_EQ(clip->Length(), 0) << file;
    }
}

// ------------------------------------------------------------------ resources

class AudioResourceTest : public ::testing::Test {
  protected:
    // Builds a small resource tree and points Resources at it. The root is process-wide, so the
    // old one is saved first; TearDown then has it to restore even if an assertion ends the setup
    // early.
    void SetUp() override {
        saved = Resources::Root();
        root = TempFolder("res");
        fs::create_directories(root / "sounds");
        std::string error;
        ASSERT_TRUE(WriteAudioFile((root / "sounds/wave.wav").string(), AudioFileFormat::Wav16,
                                   Tone(1.0, 8000), error));
        // Two files share one name but last 0.5 s and 2.0 s, so the length of the loaded clip
        // tells which of them was picked.
        ASSERT_TRUE(WriteAudioFile((root / "sounds/both.ogg").string(), AudioFileFormat::OggVorbis,
                                   Tone(0.5, 8000), error));
        ASSERT_TRUE(WriteAudioFile((root / "sounds/both.wav").string(), AudioFileFormat::Wav16,
                                   Tone(2.0, 8000), error));
        std::ofstream(root / "sounds/picture.png") << "\x89PNG not a sound";
        // Starts with the four letters that open an Ogg page, so a look at the first bytes isn't
        // enough to reject it.
        std::ofstream(root / "sounds/broken.ogg") << "OggS but nothing after";
        fs::create_directories(root / "sounds/folder");
        Resources::SetRoot(root.string());
    }
    void TearDown() override { Resources::SetRoot(saved); }
    std::string saved;
    fs::path root;
};

TEST_F(AudioResourceTest, LoadsByPathWithoutExtensionPreferringOgg) {
    auto wave = LoadAudioClip("sounds/wave");
    ASSERT_TRUE(wave);
    EXPECT_FLOAT_EQ(wave->Length(), 1.0f);
    EXPECT_EQ(wave->Name(), "sounds/wave");
    auto both = LoadAudioClip("sounds/both");
    ASSERT_TRUE(both);
    EXPECT_NEAR(both->Length(), 0.5, 0.001) << "the .ogg comes first";
}

// Callers can tell two outcomes apart: null means there is no such resource, as for a folder or a
// path leading out of the root, while an exception means that something is there but isn't a
// usable sound.
TEST_F(AudioResourceTest, NothingThereIsNoClipAndAnotherKindIsAFailure) {
    EXPECT_EQ(LoadAudioClip("sounds/missing"), nullptr);
    EXPECT_EQ(LoadAudioClip("sounds/folder"), nullptr) << "a folder is not a resource";
    EXPECT_EQ(LoadAudioClip("../outside"), nullptr);
    EXPECT_THROW(LoadAudioClip("sounds/picture"), AudioLoadError);
    EXPECT_THROW(LoadAudioClip("sounds/broken"), AudioLoadError);
}

// Something at the clip's name that cannot be read fails loudly, naming the
// file and what it is, and a FIFO is never opened for a read that would block.
TEST_F(AudioResourceTest, AClipPathThatIsNoReadableFileSaysWhichFileAndWhy) {
    // With a clip's extension the folder counts as the clip's file and must throw, unlike the
    // plain "sounds/folder" above, which gives null.
    fs::create_directories(root / "sounds/dir.ogg");
    ASSERT_EQ(::mkfifo((root / "sounds/pipe.wav").c_str(), 0600), 0);
    // A link to itself, which the system gives up resolving. The next link exists but its target
    // doesn't, and that must be reported as a failure rather than taken for a missing resource.
    fs::create_symlink("loop.ogg", root / "sounds/loop.ogg");
    fs::create_symlink("nowhere.wav", root / "sounds/dangling.ogg");
    std::string error;
    ASSERT_TRUE(WriteAudioFile((root / "sounds/locked.ogg").string(), AudioFileFormat::OggVorbis,
                               Tone(0.5, 8000), error));
    fs::permissions(root / "sounds/locked.ogg", fs::perms::none);
    struct Case {
        const char* resource;
        const char* file;
        const char* why;
    };
    // The first two reasons are worded by our own code; the other three are the system's error
    // texts.
    const Case cases[] = {
        {"sounds/dir", "sounds/dir.ogg", "is a folder"},
        {"sounds/pipe", "sounds/pipe.wav", "is a FIFO"},
        {"sounds/loop", "sounds/loop.ogg", "Too many levels of symbolic links"},
        {"sounds/dangling", "sounds/dangling.ogg", "No such file or directory"},
        {"sounds/locked", "sounds/locked.ogg", "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        // Permission bits don't stop root, so the locked file would load and the case would prove
        // nothing.
        if (std::string(c.why) == "Permission denied" && ::geteuid() == 0)
            continue;  // root reads all
        // Caught by hand because the message matters as much as the type: it must hold the full
        // path, extension included, and the reason.
        try {
            LoadAudioClip(c.resource);
            ADD_FAILURE() << "no failure";
        } catch (const AudioLoadError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find((root / c.file).string()), std::string::npos) << what;
            EXPECT_NE(what.find(c.why), std::string::npos) << what;
        }
    }
}

// ------------------------------------------------------------------ mixer

// A mixer-level fixture: sources are plain objects here, rendered by hand.
TEST(AudioMixerTest, MixesMonoToBothChannelsSumsVoicesAndResamplesLinearly) {
    AudioMixer& mixer = AudioMixer::Main();
    AudioData ramp;  // 24 kHz: every output frame between two clip frames is their mean
    ramp.channels = 1;
    // Half the output rate, so the source moves half a clip frame for each output frame.
    ramp.sampleRate = AudioMixer::kOutputRate / 2;
    for (int i = 0; i < 100; ++i) ramp.samples.push_back(i / 1000.0f);
    AudioData dc;
    dc.channels = 2;
    dc.sampleRate = AudioMixer::kOutputRate;
    // Left and right get different constants, so swapped or averaged channels would show in the
    // sums below.
    for (int i = 0; i < 200; ++i) {
        dc.samples.push_back(0.5f);
        dc.samples.push_back(-0.25f);
    }
    AudioSource a, b;
    a.SetClip(AudioClip::FromData("ramp", ramp));
    b.SetClip(AudioClip::FromData("dc", dc));
    a.Play();
    b.Play();
    std::vector<float> out(2 * 10);
    mixer.Render(out.data(), 10);
    for (int k = 0; k < 10; ++k) {
        // Output frame k reads the ramp at k / 2. For k = 3 that is 1.5, the mean of 0.001 and
        // 0.002, so 0.0015; the left sum is 0.5015 and the right -0.2485. Voices are added without
        // dividing by their number.
        float rampValue = (k / 2.0f) / 1000.0f;
        EXPECT_NEAR(out[2 * k], rampValue + 0.5f, 1e-6) << "left of frame " << k;
        EXPECT_NEAR(out[2 * k + 1], rampValue - 0.25f, 1e-6) << "right of frame " << k;
    }
    // Ten output frames moved the position by five clip frames.
    EXPECT_FLOAT_EQ(a.Time(), 5.0f / ramp.sampleRate);
}

TEST(AudioMixerTest, AClipPlaysToItsEndThenStopsAndRewinds) {
    AudioData d = Tone(0.01, AudioMixer::kOutputRate);  // 480 frames
    AudioSource s;
    s.SetClip(AudioClip::FromData("short", d));
    s.Play();
    // With no buffer the mixer still moves its sources on, which is enough to test positions.
    // Stopping one frame short of the end and then adding that frame pins the end down exactly.
    AudioMixer::Main().Render(nullptr, 479);
    EXPECT_TRUE(s.IsPlaying());
    AudioMixer::Main().Render(nullptr, 1);
    EXPECT_FALSE(s.IsPlaying()) << "the last frame was mixed";
    EXPECT_EQ(s.Time(), 0) << "a clip that ended rewinds";
    // Filled with ones, so the zeros checked below prove that Render writes silence and doesn't
    // just leave the buffer as it was.
    std::vector<float> out(2 * 64, 1.0f);
    AudioMixer::Main().Render(out.data(), 64);
    for (float v : out) ASSERT_EQ(v, 0.0f) << "a stopped source is silent";
}

// Play on a source without a clip, or with one still loading, is quietly ignored. After Finish
// hands the samples over, Play is called again rather than relying on the refused call being
// remembered.
TEST(AudioMixerTest, NotReadyClipsDoNotPlay) {
    AudioSource s;
    s.Play();
    EXPECT_FALSE(s.IsPlaying()) << "no clip";
    auto pending = std::make_shared<AudioClip>("pending");
    s.SetClip(pending);
    s.Play();
    EXPECT_FALSE(s.IsPlaying()) << "a clip still loading";
    EXPECT_EQ(pending->Length(), 0);
    pending->Finish(Tone(1.0, 8000));
    s.Play();
    EXPECT_TRUE(s.IsPlaying()) << "ready now";
}

// Times outside the clip go to its nearest end. A time read from the source and set again must
// leave the position untouched, though a float can't hold it exactly.
TEST(AudioMixerTest, SetTimeClampsAndWritingBackThePositionNeverMovesIt) {
    AudioSource s;
    s.SetClip(AudioClip::FromData("c", Tone(3.0, 44100)));
    s.SetTime(5);
    EXPECT_FLOAT_EQ(s.Time(), 3.0f);
    s.SetTime(-1);
    EXPECT_EQ(s.Time(), 0);
    s.SetTime(1.0f / 3.0f);
    s.Play();
    for (int i = 0; i < 100; ++i) {
        AudioMixer::Main().Render(nullptr, 800);
        float t = s.Time();
        s.SetTime(t);  // what a slider following the source does every frame
        // Compared exactly: a shift too small to hear would add up over many frames in which a
        // slider writes the value back.
        ASSERT_EQ(s.Time(), t) << "after frame " << i;
    }
    // 1/3 s plus 100 * 800 / 48000 = 1.6667 s gives 2.0 s, still inside the 3 s clip, so the end
    // plays no part.
    EXPECT_FLOAT_EQ(s.Time(), static_cast<float>(1.0 / 3.0 + 100 * 800.0 / 48000.0));
}

// ------------------------------------------------------------------ in a scene

class AudioSceneTest : public ::testing::Test {
  protected:
    // Builds a scene with one object carrying a source. The audio system is added before the scene
    // is loaded, and the source is looked up after a first step.
    void SetUp() override {
        Log::SetEcho(false);
        engine.RegisterScene(
            "S", [](Scene& s) { s.CreateObject("Speaker")->AddComponent<AudioSource>(); });
        engine.AddSystem(&audio);
        engine.LoadScene("S");
        engine.Step();
        source = engine.ActiveScene()->Find("Speaker")->GetComponent<AudioSource>();
    }
    // A step moves game time by 1/60 s, for which the mixer renders 800 frames. The counts in the
    // tests below rest on this.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step();
    }
    // Declared before the engine, so it outlives it: the engine's end unloads
    // the scene through every system it still holds.
    AudioSystem audio;
    Engine engine;
    // Not owned: it points into the scene, so it's valid no longer than the speaker object is.
    AudioSource* source = nullptr;
};

// At 22050 Hz a step is 367.5 clip frames and at 8000 Hz 133.33, so a position rounded to whole
// clip frames at each step would drift. The 2 s clip must end on step 120, neither sooner nor
// later.
TEST_F(AudioSceneTest, GameTimeMovesThePositionExactlyAtAnyClipRate) {
    for (int rate : {8000, 22050, 44100, 48000}) {
        source->SetClip(AudioClip::FromData("tone", Tone(2.0, rate)));
        source->Play();
        Frames(60);
        EXPECT_EQ(source->Time(), 1.0f) << "after 60 frames at " << rate << " Hz";
        Frames(59);
        EXPECT_EQ(source->Time(), static_cast<float>(119.0 / 60.0)) << "at " << rate << " Hz";
        EXPECT_TRUE(source->IsPlaying()) << "one frame before the end at " << rate << " Hz";
        Frames(1);
        EXPECT_FALSE(source->IsPlaying()) << "at the end at " << rate << " Hz";
    }
}

// 30 steps reach 0.5 s, the 30 steps while stopped add nothing, and 6 more after Play give 0.6 s.
// A new clip, by contrast, starts from 0.
TEST_F(AudioSceneTest, StopKeepsThePositionSoPlayResumes) {
    source->SetClip(AudioClip::FromData("tone", Tone(2.5, 44100)));
    source->Play();
    Frames(30);
    source->Stop();
    Frames(30);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.5f);
    source->Play();
    Frames(6);
    EXPECT_EQ(source->Time(), 0.6f);
    source->SetClip(AudioClip::FromData("other", Tone(1.0, 44100)));
    EXPECT_FALSE(source->IsPlaying()) << "a new clip stops the source";
    EXPECT_EQ(source->Time(), 0);
}

// The count goes up although the copy was never played, so a source holds its place in the mixer
// by existing, not by sounding. The return to the old count is checked after a step, not straight
// after Destroy.
TEST_F(AudioSceneTest, SourcesLeaveTheMixerWithTheirScene) {
    size_t before = AudioMixer::Main().VoiceCount();
    Object* clone = engine.ActiveScene()->Instantiate(source->GetObject(), nullptr, "Copy");
    EXPECT_EQ(AudioMixer::Main().VoiceCount(), before + 1);
    engine.ActiveScene()->Destroy(clone);
    engine.Step();
    EXPECT_EQ(AudioMixer::Main().VoiceCount(), before);
}

TEST_F(AudioSceneTest, RecordsWhatTheMixerPlaysIntoAWavFile) {
    fs::path file = TempFolder("rec") / "out.wav";
    std::string error;
    ASSERT_TRUE(AudioMixer::Main().StartRecording(file.string(), error)) << error;
    source->SetClip(AudioClip::FromData("tone", Tone(1.0, 44100, 1, 0.5f)));
    source->Play();
    Frames(90);  // the clip's second and half a second of silence
    // Recording must end before the file is decoded below. 90 steps of 800 frames make 72000, or
    // 1.5 s.
    long long frames = AudioMixer::Main().StopRecording();
    EXPECT_EQ(frames, 90 * 800);

    AudioData rec;
    ASSERT_TRUE(DecodeAudioFile(file.string(), rec, error)) << error;
    ASSERT_EQ(rec.channels, 2);
    ASSERT_EQ(rec.sampleRate, AudioMixer::kOutputRate);
    ASSERT_EQ(rec.Frames(), 90 * 800);
    // Takes its range in frames and doubles it, as the recording has two samples per frame; the
    // result is the loudest sample of either channel.
    auto peak = [&](long long from, long long to) {
        float p = 0;
        for (long long i = from * 2; i < to * 2; ++i) p = std::max(p, std::fabs(rec.samples[i]));
        return p;
    };
    EXPECT_NEAR(peak(0, 48000), 0.5f, 0.01f) << "the tone, in both channels";
    // Starts 16 frames late, a third of a millisecond, to leave some room around the clip's end.
    // From there on the silence must be exact.
    EXPECT_EQ(peak(48000 + 16, rec.Frames()), 0.0f) << "silence after the clip ended";
}

// ------------------------------------------------------------------ the device

// SDL's dummy driver stands in for a sound card; its pace is not asserted.
TEST(AudioDeviceTest, OpensOnTheDummyDriverAndTakesOverFromGameTime) {
    Log::SetEcho(false);
    // Set before the device is opened, because SDL picks its driver from the environment when
    // audio starts.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    ASSERT_TRUE(OpenAudioDevice(error)) << error;
    EXPECT_TRUE(AudioDeviceIsOpen());
    EXPECT_TRUE(AudioMixer::Main().DevicePulls());

    // Nothing in this test calls Render, so a growing count can come only from the device's
    // callback. The deadline ends the wait if it doesn't run.
    long long before = AudioMixer::Main().RenderedFrames();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (AudioMixer::Main().RenderedFrames() == before &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(AudioMixer::Main().RenderedFrames(), before) << "the device callback pulls the mixer";

    CloseAudioDevice();
    EXPECT_FALSE(AudioDeviceIsOpen());
    // Closing must hand the mixer back to game time, or stepping an engine afterwards would no
    // longer move its sources.
    EXPECT_FALSE(AudioMixer::Main().DevicePulls());
}

TEST(AudioDeviceTest, AnUnknownDriverFailsWithSdlsReason) {
    Log::SetEcho(false);
    // Emptied so that the check at the end can't match a line logged by an earlier test.
    Log::Clear();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string error;
    EXPECT_FALSE(OpenAudioDevice(error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(AudioDeviceIsOpen());
    EXPECT_TRUE(Log::Contains("[audio] " + error)) << "the failure is logged";
    // The environment belongs to the whole process; left set, the name would make later attempts
    // to open a device fail too.
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace pt
