// Decoding bytes that lie: WAV chunk lists that do not fit in the bytes
// (which libsndfile would parse for ever) and headers that promise more
// sound than the bytes hold. Fixtures are built here byte by byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioFile.h"
#include "tests/support/TestFiles.h"

namespace pt {
namespace {

using ptable::test::ReadBytes;
using ptable::test::TempFolder;

namespace fs = std::filesystem;

std::string U32(uint32_t v, bool bigEndian = false) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[bigEndian ? 3 - i : i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}
std::string U16(uint16_t v, bool bigEndian = false) {
    return bigEndian ? std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}
                     : std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
std::string U64(uint64_t v) {
    return U32(static_cast<uint32_t>(v)) + U32(static_cast<uint32_t>(v >> 32));
}

// A chunk: its id, its bytes and, when it lies, the size it claims.
struct Chunk {
    std::string id;
    std::string body;
    std::optional<uint32_t> claimed;
};

std::string Chunks(const std::vector<Chunk>& chunks, bool bigEndian = false) {
    std::string out;
    for (const auto& c : chunks) {
        out += c.id + U32(c.claimed.value_or(static_cast<uint32_t>(c.body.size())), bigEndian);
        out += c.body;
        if (c.body.size() % 2 && !c.claimed) out += '\0';  // the pad byte
    }
    return out;
}

std::string Riff(const std::vector<Chunk>& chunks, std::optional<uint32_t> riffSize = {}) {
    const std::string body = "WAVE" + Chunks(chunks);
    return "RIFF" + U32(riffSize.value_or(static_cast<uint32_t>(body.size()))) + body;
}

// 8 kHz 16-bit PCM.
Chunk Fmt(int channels = 1, bool bigEndian = false) {
    const auto blockAlign = static_cast<uint16_t>(2 * channels);
    return {"fmt ",
            U16(1, bigEndian) + U16(static_cast<uint16_t>(channels), bigEndian) +
                U32(8000, bigEndian) + U32(8000u * blockAlign, bigEndian) +
                U16(blockAlign, bigEndian) + U16(16, bigEndian),
            {}};
}

// Eight mono frames, the first at half scale.
std::string Samples(bool bigEndian = false) {
    std::string s;
    for (int i = 0; i < 8; ++i)
        s += U16(static_cast<uint16_t>(i == 0 ? 0x4000 : 0x0100), bigEndian);
    return s;
}
Chunk Data(std::optional<uint32_t> claimed = {}) {
    return {"data", Samples(), claimed};
}

// What a tagging tool writes: text entries, an odd length padded.
Chunk InfoList() {
    return {"LIST", "INFO" + Chunks({{"ISFT", "espk", {}}, {"INAM", "iron\0", {}}}), {}};
}

// An entry claiming -8 bytes: libsndfile 1.2 steps back onto the same entry
// and reads it again, for ever. `claimed` is the LIST's own size.
Chunk LoopingList(std::optional<uint32_t> claimed = {}) {
    return {"LIST", "INFO" + std::string("abcd") + U32(0xFFFFFFF8), claimed};
}

std::string Rf64(const std::vector<Chunk>& chunks, uint64_t dataSize) {
    const std::string ds64 = U64(0) + U64(dataSize) + U64(dataSize / 2) + U32(0);
    return "RF64" + U32(0xFFFFFFFF) + "WAVE" + Chunks({{"ds64", ds64, {}}}) + Chunks(chunks);
}

std::string Id3Tag() {
    const std::string frames(20, '\0');  // padding only, as tags may hold
    return std::string("ID3\x03\x00\x00", 6) + std::string{0, 0, 0, 20} + frames;
}

struct WavCase {
    const char* what;
    std::string bytes;
    long long frames;   // -1: refused
    const char* error;  // part of the reason when refused
};

std::vector<WavCase> WavCases() {
    const std::string brokenList = Riff({Fmt(), LoopingList(0x5e746d66)});
    return {
        {"plain", Riff({Fmt(), Data()}), 8, ""},
        {"a well-formed LIST before the data", Riff({Fmt(), InfoList(), Data()}), 8, ""},
        {"a LIST that fits but loops libsndfile (left out unread)",
         Riff({Fmt(), LoopingList(), Data()}), 8, ""},
        {"an odd-sized chunk and its pad byte", Riff({Fmt(), {"junk", "abc", {}}, Data()}), 8, ""},
        {"data cut short (a download cut off)", Riff({Fmt(), Data(1000)}), 8, ""},
        {"the sizes of a streaming writer, never filled in",
         Riff({Fmt(), Data(0x7ffff000)}, 0x7ffff024), 8, ""},
        {"a LIST running past the end", brokenList, -1, "'LIST' at byte 36 claims 1584688486"},
        {"a 'fmt ' chunk cut short", Riff({{"fmt ", "\x01\x00\x01\x00", 16}}), -1, "'fmt '"},
        {"no data chunk", Riff({Fmt(), InfoList()}), -1, "no data chunk"},
        {"the format after the data", Riff({Data(), Fmt()}), -1, "no 'fmt ' chunk"},
        {"RF64 with its size in ds64", Rf64({Fmt(), Data(0xFFFFFFFF)}, 16), 8, ""},
        {"RF64 with a LIST running past the end", Rf64({Fmt(), LoopingList(0xd4)}, 16), -1,
         "'LIST'"},
        {"RF64 with a LIST that loops libsndfile", Rf64({Fmt(), LoopingList(), Data()}, 16), 8, ""},
        {"RIFX, big-endian",
         "RIFX" + U32(4 + 24 + 8 + 16, true) + "WAVE" +
             Chunks({Fmt(1, true), {"data", Samples(true), {}}}, true),
         8, ""},
        {"an ID3 tag in front of a WAV with a LIST running past the end", Id3Tag() + brokenList, -1,
         "'LIST' at byte 66"},
        {"an ID3 tag in front of a WAV", Id3Tag() + Riff({Fmt(), Data()}), 8, ""},
    };
}

// Each case decodes to its frames or is refused with its reason, from
// memory and from a file, and the header probe agrees; a refused WAV never
// reaches libsndfile, so none of this can hang.
TEST(AudioDecodeGuard, WavChunksMustFitInTheBytes) {
    const fs::path dir = TempFolder("wav");
    int n = 0;
    for (const auto& c : WavCases()) {
        SCOPED_TRACE(c.what);
        AudioData d;
        std::string error;
        const bool ok = DecodeAudioBytes(c.bytes, d, error);
        double seconds = -1;
        std::string probeError;
        const bool probed = ProbeAudioBytes(c.bytes, seconds, probeError);
        const fs::path file = dir / ("case" + std::to_string(n++) + ".wav");
        std::ofstream(file, std::ios::binary) << c.bytes;
        AudioData fromFile;
        std::string fileError;
        const bool fileOk = DecodeAudioFile(file.string(), fromFile, fileError);
        if (c.frames < 0) {
            EXPECT_FALSE(ok);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_FALSE(probed);
            EXPECT_EQ(probeError, error);
            EXPECT_FALSE(fileOk);
            EXPECT_NE(fileError.find(c.error), std::string::npos) << fileError;
            EXPECT_NE(fileError.find(file.string()), std::string::npos) << fileError;
            continue;
        }
        ASSERT_TRUE(ok) << error;
        EXPECT_EQ(d.channels, 1);
        EXPECT_EQ(d.sampleRate, 8000);
        EXPECT_EQ(d.Frames(), c.frames);
        ASSERT_FALSE(d.samples.empty());
        EXPECT_FLOAT_EQ(d.samples[0], 0.5f) << "the samples are the data chunk's";
        EXPECT_TRUE(probed) << probeError;
        EXPECT_DOUBLE_EQ(seconds, c.frames / 8000.0);
        ASSERT_TRUE(fileOk) << fileError;
        EXPECT_EQ(fromFile.samples, d.samples);
    }
}

// The decode worker is single: a download it hung on would leave every later
// one loading for good. After a refused WAV the next clip still settles.
TEST(AudioDecodeGuard, ARefusedDownloadFailsItsClipAndTheWorkerGoesOn) {
    const std::string broken = Riff({Fmt(), LoopingList(0x5e746d66)});
    auto bad = AudioClip::DecodeInBackground("bad", std::make_shared<const std::string>(broken));
    auto good = AudioClip::DecodeInBackground(
        "good", std::make_shared<const std::string>(Riff({Fmt(), Data()})));
    ASSERT_TRUE(good->WaitUntilSettled(60));
    ASSERT_TRUE(bad->WaitUntilSettled(1));
    EXPECT_EQ(bad->LoadState(), AudioLoadState::Failed);
    EXPECT_NE(bad->Error().find("'LIST'"), std::string::npos) << bad->Error();
    EXPECT_EQ(good->LoadState(), AudioLoadState::Loaded) << good->Error();
    EXPECT_EQ(good->Frames(), 8);
}

// An MP3 of our writer whose Xing header is made to claim 2^31 frames: the
// header says days, the bytes hold a second. Believing it meant reserving
// terabytes before reading a sample.
TEST(AudioDecodeGuard, AHeaderPromisingMoreThanTheBytesHoldIsNotBelieved) {
    const fs::path file = TempFolder("mp3") / "tone.mp3";
    AudioData tone;
    tone.channels = 1;
    tone.sampleRate = 8000;
    for (int i = 0; i < 8000; ++i) tone.samples.push_back(0.1f * static_cast<float>(i % 40) / 40);
    std::string error;
    ASSERT_TRUE(WriteAudioFile(file.string(), AudioFileFormat::Mp3, tone, error)) << error;
    std::string bytes = ReadBytes(file);
    const size_t xing = bytes.find("Xing");
    ASSERT_NE(xing, std::string::npos) << "the writer left no Xing header to lie in";
    bytes.replace(xing + 8, 4, U32(0x7fffffff, true));  // the frame count, big-endian

    double promised = 0;
    ASSERT_TRUE(ProbeAudioBytes(bytes, promised, error)) << error;
    EXPECT_GT(promised, 0);
    EXPECT_LT(promised, 60) << "a length the bytes could hold, not the header's";

    AudioData d;
    ASSERT_TRUE(DecodeAudioBytes(bytes, d, error)) << error;
    EXPECT_NEAR(static_cast<double>(d.Frames()) / d.sampleRate, 1.0, 0.2);
    EXPECT_LT(d.samples.capacity(), size_t{1} << 24) << "the header's length was reserved";

    auto clip = AudioClip::DecodeInBackground("lying", std::make_shared<const std::string>(bytes));
    EXPECT_LT(clip->Length(), 60) << "while loading";
    ASSERT_TRUE(clip->WaitUntilSettled(60));
    EXPECT_EQ(clip->LoadState(), AudioLoadState::Loaded) << clip->Error();
    EXPECT_NEAR(clip->Length(), 1.0, 0.2);
}

// An Ogg stream libsndfile cannot measure reports SF_COUNT_MAX frames, with
// two channels more than a 64-bit count of samples. The input is the one the
// fuzzer found; the seed replay keeps it too, this follows it to the clip.
TEST(AudioDecodeGuard, AnOggOfUnknownLengthDecodesWhatItHolds) {
    const fs::path seed = fs::path(PTABLE_TEST_DATA).parent_path().parent_path().parent_path() /
                          "fuzz/corpus/audio_decoder/ogg_unknown_length_reserve.ogg";
    const std::string bytes = ReadBytes(seed);
    ASSERT_FALSE(bytes.empty()) << "no seed at " << seed;
    double promised = -1;
    std::string error;
    ASSERT_TRUE(ProbeAudioBytes(bytes, promised, error)) << error;
    EXPECT_EQ(promised, 0) << "an unknown length is 0, not SF_COUNT_MAX frames";
    auto clip = AudioClip::DecodeInBackground("ogg", std::make_shared<const std::string>(bytes));
    ASSERT_TRUE(clip->WaitUntilSettled(60));
    // Its second stream header leaves libsndfile no samples to give.
    EXPECT_EQ(clip->LoadState(), AudioLoadState::Failed);
    EXPECT_FALSE(clip->Error().empty());
}

}  // namespace
}  // namespace pt
