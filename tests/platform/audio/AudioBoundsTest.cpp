// What a sound may decode to, and who waits for whom: a sound past the
// bounds of a clip is refused however it arrives (downloaded bytes, a file,
// a name that says another format), a long decode shares the worker with the
// short ones behind it, the mixer never waits for either, and a clip nobody
// plays any more is not decoded further.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioFile.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "tests/support/TestFiles.h"

namespace pt {
namespace {

using ptable::test::ReadBytes;
using ptable::test::TempFolder;

namespace fs = std::filesystem;

AudioData Tone(double seconds, int rate, int channels) {
    AudioData d;
    d.channels = channels;
    d.sampleRate = rate;
    const auto frames = static_cast<size_t>(std::llround(seconds * rate));
    d.samples.resize(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < d.samples.size(); ++i)
        d.samples[i] = 0.2f * static_cast<float>(std::sin(0.05 * static_cast<double>(i)));
    return d;
}

long long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Every way a sound reaches a clip refuses one past the bounds, and says why.
// An MP3 tells its length only roughly, so one a little too long is found
// out while it decodes: a clip from a file then plays up to the bound.
TEST(AudioBounds, SoundsPastTheBoundsAreRefusedWhateverTheirNameSays) {
    const fs::path dir = TempFolder("refused");
    struct Case {
        const char* what;
        AudioFileFormat format;
        double seconds;
        int rate;
        int channels;
        const char* reason;
        bool foundWhileDecoding;
    };
    const Case cases[] = {
        {"three channels", AudioFileFormat::Wav16, 0.5, 8000, 3, "3 channels", false},
        {"96 kHz", AudioFileFormat::Wav16, 0.5, 96000, 1, "96000 Hz", false},
        {"130 s of PCM", AudioFileFormat::Wav16, 130, 8000, 1, "lasts 130.0 s", false},
        {"200 s of MP3", AudioFileFormat::Mp3, 200, 8000, 1, "lasts about", false},
        {"150 s of MP3", AudioFileFormat::Mp3, 150, 8000, 1, "longer than the 120 s", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Named like a narration clip, whatever it holds.
        const fs::path file = dir / (std::string(c.what) + ".ogg");
        std::string error;
        ASSERT_TRUE(
            WriteAudioFile(file.string(), c.format, Tone(c.seconds, c.rate, c.channels), error))
            << error;
        const std::string bytes = ReadBytes(file);

        AudioData d;
        EXPECT_FALSE(DecodeAudioBytes(bytes, d, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;

        error.clear();
        auto fromFile = AudioClip::FromFile(file.string(), "clip", error);
        if (c.foundWhileDecoding) {
            ASSERT_TRUE(fromFile) << error;
            fromFile->WaitForFrames(fromFile->Frames() + 1);
            EXPECT_EQ(fromFile->Frames(), MaxClipFrames(c.rate));
            EXPECT_NE(fromFile->Error().find(c.reason), std::string::npos) << fromFile->Error();
            EXPECT_TRUE(Log::Contains("[audio] 'clip' ends after 120.00 s: " + fromFile->Error()));
        } else {
            EXPECT_EQ(fromFile, nullptr);
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
            EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        }

        auto clip =
            AudioClip::DecodeInBackground("download", std::make_shared<const std::string>(bytes));
        ASSERT_TRUE(clip->WaitUntilSettled(60));
        EXPECT_EQ(clip->LoadState(), AudioLoadState::Failed);
        EXPECT_NE(clip->Error().find(c.reason), std::string::npos) << clip->Error();
    }
}

// A WAV whose header gives a gigabyte of samples, the file that long but
// holding nothing (sparse): it is refused from its header, not read whole.
TEST(AudioBounds, AHugeClipFileIsRefusedWithoutBeingRead) {
    const fs::path file = TempFolder("huge") / "huge.wav";
    std::string error;
    ASSERT_TRUE(WriteAudioFile(file.string(), AudioFileFormat::Wav16, Tone(0.1, 8000, 1), error));
    std::string header = ReadBytes(file).substr(0, 44);
    ASSERT_EQ(header.compare(36, 4, "data"), 0);
    constexpr uint32_t kDataBytes = 256u << 20;
    for (int i = 0; i < 4; ++i) {
        header[4 + i] = static_cast<char>(((kDataBytes + 36) >> (8 * i)) & 0xFF);
        header[40 + i] = static_cast<char>((kDataBytes >> (8 * i)) & 0xFF);
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << header;
    fs::resize_file(file, header.size() + kDataBytes);

    const long long before = ResidentBytes();
    auto clip = AudioClip::FromFile(file.string(), "huge", error);
    const long long grown = ResidentBytes() - before;
    EXPECT_EQ(clip, nullptr);
    EXPECT_NE(error.find("a clip may last at most 120 s"), std::string::npos) << error;
    EXPECT_LT(grown, 16ll << 20) << "the file was read into memory";
}

// A download's decode is queued first and is long (an MP3, slow to decode);
// a file's clip comes after it. The mixer plays the file's clip far ahead of
// its decode without waiting, and the clip decodes to its end while the
// download still loads.
TEST(AudioBounds, ALongDecodeHoldsUpNeitherTheClipBehindItNorTheMixer) {
    const fs::path dir = TempFolder("turns");
    std::string error;
    ASSERT_TRUE(WriteAudioFile((dir / "long.mp3").string(), AudioFileFormat::Mp3,
                               Tone(100, 48000, 2), error));
    ASSERT_TRUE(WriteAudioFile((dir / "speech.ogg").string(), AudioFileFormat::OggVorbis,
                               Tone(40, 22050, 1), error));
    auto big = AudioClip::DecodeInBackground(
        "big", std::make_shared<const std::string>(ReadBytes(dir / "long.mp3")));
    auto speech = AudioClip::FromFile((dir / "speech.ogg").string(), "speech", error);
    ASSERT_TRUE(speech) << error;
    ASSERT_TRUE(speech->IsReadyToPlay());
    ASSERT_LT(speech->DecodedFrames(), speech->Frames());

    // A second at 35 s, long before the decode can have got there.
    AudioSource source;
    source.SetClip(speech);
    source.SetTime(35);
    source.Play();
    AudioMixer::Main().Render(nullptr, AudioMixer::kOutputRate);
    EXPECT_EQ(source.Time(), 36.0f) << "the position keeps to the clock";
    EXPECT_LT(speech->DecodedFrames(), 35ll * 22050) << "the mixer waited for the decoder";
    source.Stop();

    EXPECT_EQ(speech->WaitForFrames(speech->Frames()), speech->Frames());
    EXPECT_EQ(big->LoadState(), AudioLoadState::Loading)
        << "the clip behind waited for the long decode to end";
    ASSERT_TRUE(big->WaitUntilSettled(120));
    EXPECT_EQ(big->LoadState(), AudioLoadState::Loaded) << big->Error();
    EXPECT_NEAR(big->Length(), 100, 0.1);
}

// The track changed while its download decoded: the worker lets the clip go
// at its next slice, and says so. A long download ahead of it and a sound
// slow to decode keep it from ending before it is dropped.
TEST(AudioBounds, ADownloadNobodyPlaysAnyMoreIsNotDecodedToItsEnd) {
    const fs::path dir = TempFolder("dropped");
    std::string error;
    ASSERT_TRUE(WriteAudioFile((dir / "ahead.wav").string(), AudioFileFormat::Wav16,
                               Tone(100, 48000, 2), error));
    ASSERT_TRUE(WriteAudioFile((dir / "long.ogg").string(), AudioFileFormat::OggVorbis,
                               Tone(100, 8000, 1), error));
    auto ahead = AudioClip::DecodeInBackground(
        "ahead", std::make_shared<const std::string>(ReadBytes(dir / "ahead.wav")));
    AudioClip::DecodeInBackground("dropped track",
                                  std::make_shared<const std::string>(ReadBytes(dir / "long.ogg")))
        .reset();
    const std::string line = "[audio] stopped decoding 'dropped track': nothing plays it any more";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!Log::Contains(line) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(Log::Contains(line));
    EXPECT_TRUE(ahead->WaitUntilSettled(120));
}

}  // namespace
}  // namespace pt
