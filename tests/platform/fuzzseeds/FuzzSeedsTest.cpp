// The fuzz seed corpus replayed through the same checks the libFuzzer programs
// use, so every build re-checks the inputs that once mattered without clang;
// and the UTF-8 reference those checks stand on, against known sequences.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>

#include "platform/core/Log.h"
#include "tests/fuzz/Checks.h"
#include "tests/support/TestFiles.h"

namespace ptable::fuzz {
namespace {

using ptable::test::ReadBytes;

namespace fs = std::filesystem;

struct Target {
    const char* folder;
    std::string (*check)(std::string_view);
};

const Target kTargets[] = {
    {"arabic_shaper", CheckShapeArabic},      {"is_arabic", CheckIsArabicText},
    {"script_parser", CheckParseScript},      {"number_clips", CheckNumberClips},
    {"audio_decoder", CheckDecodeAudioBytes}, {"url_helpers", CheckUrlHelpers},
    {"script_reader", CheckReadScript},       {"dump_text", CheckDumpText},
    {"device_paths", CheckMapPath},
};

// Test listings name a target by its folder, not by its bytes.
void PrintTo(const Target& target, std::ostream* out) {
    *out << target.folder;
}

// tests/platform/fuzzseeds/data -> tests/fuzz/corpus, taken apart by name
// because the data folder itself need not exist.
fs::path CorpusRoot() {
    return fs::path(PTABLE_TEST_DATA).parent_path().parent_path().parent_path() / "fuzz" / "corpus";
}

class FuzzSeedsTest : public ::testing::TestWithParam<Target> {
  protected:
    void SetUp() override { pt::Log::SetEcho(false); }
    void TearDown() override { pt::Log::Clear(); }
};

TEST_P(FuzzSeedsTest, EverySeedPassesItsCheck) {
    const fs::path dir = CorpusRoot() / GetParam().folder;
    ASSERT_TRUE(fs::is_directory(dir)) << "no seed folder " << dir;
    int seeds = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        ++seeds;
        EXPECT_EQ(GetParam().check(ReadBytes(entry.path())), "") << "seed " << entry.path();
    }
    EXPECT_GT(seeds, 0) << "no seeds in " << dir;
}

INSTANTIATE_TEST_SUITE_P(Corpus, FuzzSeedsTest, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.folder); });

TEST(FuzzCorpusTest, EveryCorpusFolderHasACheck) {
    std::set<std::string> known;
    for (const auto& t : kTargets) known.insert(t.folder);
    for (const auto& entry : fs::directory_iterator(CorpusRoot())) {
        if (!entry.is_directory()) continue;
        EXPECT_TRUE(known.count(entry.path().filename().string()))
            << "corpus folder " << entry.path() << " is replayed by no check";
    }
}

// The validator decides every shaper verdict, so it is held to the table of
// well-formed sequences itself: where the first bad byte is, or npos.
TEST(FuzzUtf8Test, FindsTheFirstIllFormedSequence) {
    constexpr size_t ok = std::string_view::npos;
    struct Case {
        const char* what;
        std::string bytes;
        size_t firstBad;
    } cases[] = {
        {"empty", "", ok},
        {"ascii", "Ag 47\n", ok},
        {"arabic", "\xd9\x81\xd8\xb6\xd8\xa9", ok},
        {"three bytes", "\xe2\x82\xac", ok},
        {"four bytes", "\xf0\x9d\x84\x9e", ok},
        {"last code point", "\xf4\x8f\xbf\xbf", ok},
        {"lone continuation", "a\x80", 1},
        {"overlong two bytes", "\xc0\xaf", 0},
        {"overlong three bytes", "\xe0\x80\xaf", 0},
        {"overlong four bytes", "\xf0\x80\x80\xaf", 0},
        {"surrogate", "ok\xed\xa0\x80", 2},
        {"above U+10FFFF", "\xf4\x90\x80\x80", 0},
        {"truncated at the end", "\xd9\x81\xe2\x82", 2},
        {"lead byte F5", "\xf5\x80\x80\x80", 0},
        {"byte FF", "\xff", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstInvalidUtf8(c.bytes), c.firstBad) << c.what << ": " << Hex(c.bytes);
}

// A line feed after a truncated sequence must survive as its own character,
// or the shaper check would count line feeds the decoder swallowed.
TEST(FuzzUtf8Test, AnIllFormedSequenceStopsAtTheFirstByteThatCannotContinueIt) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<char32_t> decoded;
    } cases[] = {
        {"line feed", "\xe2\x82\n", {0xFFFD, U'\n'}},
        {"new lead byte", "\xe0\xd8\xa3", {0xFFFD, 0x0623}},
        {"bad second byte", "\xf0\x80\x41", {0xFFFD, 0xFFFD, U'A'}},
        {"surrogate", "\xed\xa0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeUtf8(c.bytes), c.decoded) << c.what << ": " << Hex(c.bytes);
}

TEST(FuzzIsArabicReferenceTest, FollowsTheLetterSet) {
    struct Case {
        const char* what;
        std::string text;
        bool arabic;
    } cases[] = {
        {"english", "Hydrogen", false},
        {"arabic name", "\xd9\x87\xd9\x8a\xd8\xaf\xd8\xb1\xd9\x88\xd8\xac\xd9\x8a\xd9\x86", true},
        {"teh marbuta, waw and yeh with hamza", "\xd8\xa9\xd8\xa4\xd8\xa6", false},
        {"a vowel mark alone", "\xd9\x8e", false},
        {"hamza, the last letter", "x\xd8\xa1", true},
        {"tatweel", "\xd9\x80", true},
        {"presentation forms", "\xef\xbb\xab\xef\xbb\xb4", false},
        {"alef after a bad lead byte", "\xe0\xd8\xa7", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsArabicReference(c.text), c.arabic) << c.what << ": " << Hex(c.text);
}

}  // namespace
}  // namespace ptable::fuzz
