// The Arabic shaper against literal code points, and against ICU's shaping
// and reordering as an independent reference.
#include <gtest/gtest.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/ushape.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/arabic/ArabicShaper.h"
#include "tests/platform/arabic/ArabicWords.h"

namespace {

using pt::ShapeArabic;
using pt::ShapeOptions;

// Strict decode of the shaper's output; a malformed output fails the test
// instead of being papered over.
std::u32string CodePoints(std::string_view utf8) {
    UErrorCode error = U_ZERO_ERROR;
    int32_t length = 0;
    std::vector<UChar32> out(utf8.size() + 1);
    std::u16string utf16(utf8.size() + 1, u'\0');
    u_strFromUTF8(utf16.data(), static_cast<int32_t>(utf16.size()), &length, utf8.data(),
                  static_cast<int32_t>(utf8.size()), &error);
    EXPECT_TRUE(U_SUCCESS(error)) << "output is not valid UTF-8: " << u_errorName(error);
    if (U_FAILURE(error)) {
        return U"<invalid UTF-8>";
    }
    int32_t count = 0;
    u_strToUTF32(out.data(), static_cast<int32_t>(out.size()), &count, utf16.data(), length,
                 &error);
    return std::u32string(out.begin(), out.begin() + count);
}

std::string Hex(const std::u32string& text) {
    std::string out;
    char buffer[16];
    for (const char32_t c : text) {
        std::snprintf(buffer, sizeof buffer, "%sU+%04X", out.empty() ? "" : " ",
                      static_cast<unsigned>(c));
        out += buffer;
    }
    return out.empty() ? "(empty)" : out;
}

// ICU's view of the same job: u_shapeArabic on the logical line, then the
// bidi algorithm with mirroring, line by line and with the same paragraph
// direction rule (right-to-left when the line has a strong right-to-left
// character). ICU decodes ill-formed UTF-8 to U+FFFD the same way.
std::u32string IcuShape(std::string_view text, const ShapeOptions& options = {}) {
    std::u32string result;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        const bool carriageReturn = !line.empty() && line.back() == '\r';
        if (carriageReturn) {
            line.remove_suffix(1);
        }
        UErrorCode error = U_ZERO_ERROR;
        std::u16string logical(line.size() + 1, u'\0');
        int32_t logicalLength = 0;
        int32_t substitutions = 0;
        u_strFromUTF8WithSub(logical.data(), static_cast<int32_t>(logical.size()), &logicalLength,
                             line.data(), static_cast<int32_t>(line.size()), 0xFFFD, &substitutions,
                             &error);

        // The harakat proper go before ICU sees the text: its own removal
        // (U_SHAPE_TASHKEEL_RESIZE) keeps the shadda and moves spaces about.
        if (!options.keepVowelMarks) {
            logical.resize(static_cast<std::size_t>(logicalLength));
            std::erase_if(logical, [](char16_t c) { return c >= 0x064B && c <= 0x0652; });
            logicalLength = static_cast<int32_t>(logical.size());
            logical.push_back(u'\0');
        }
        uint32_t shapeOptions =
            U_SHAPE_LETTERS_SHAPE | U_SHAPE_TEXT_DIRECTION_LOGICAL | U_SHAPE_LAMALEF_RESIZE;
        if (options.arabicIndicDigits) {
            shapeOptions |= U_SHAPE_DIGITS_EN2AN | U_SHAPE_DIGIT_TYPE_AN;
        }
        std::u16string shaped(logical.size() * 2 + 8, u'\0');
        const int32_t shapedLength =
            u_shapeArabic(logical.data(), logicalLength, shaped.data(),
                          static_cast<int32_t>(shaped.size()), shapeOptions, &error);

        UBiDiLevel level = UBIDI_LTR;
        for (int32_t i = 0; i < shapedLength;) {
            UChar32 c;
            U16_NEXT(shaped.data(), i, shapedLength, c);
            const UCharDirection d = u_charDirection(c);
            if (d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC) {
                level = UBIDI_RTL;
                break;
            }
        }
        UBiDi* bidi = ubidi_open();
        ubidi_setPara(bidi, shaped.data(), shapedLength, level, nullptr, &error);
        std::u16string visual(shaped.size() + 8, u'\0');
        const int32_t visualLength = ubidi_writeReordered(
            bidi, visual.data(), static_cast<int32_t>(visual.size()), UBIDI_DO_MIRRORING, &error);
        ubidi_close(bidi);
        EXPECT_TRUE(U_SUCCESS(error)) << "ICU failed: " << u_errorName(error);

        for (int32_t i = 0; i < visualLength;) {
            UChar32 c;
            U16_NEXT(visual.data(), i, visualLength, c);
            result += static_cast<char32_t>(c);
        }
        if (carriageReturn) {
            result += U'\r';
        }
        if (end == std::string_view::npos) {
            return result;
        }
        result += U'\n';
        start = end + 1;
    }
}

struct ShapeCase {
    const char* name;
    std::string_view input;
    ShapeOptions options;
    std::u32string expected;  // display order, left to right
    // ICU is a fair reference except where it does something else by design:
    // it turns kept vowel marks into spacing presentation forms and shapes
    // presentation forms again. The reference drops only U+064B..U+0652 when
    // marks are not kept.
    bool icuAgrees = true;
};

constexpr ShapeOptions kMarksKept{.keepVowelMarks = true};
constexpr ShapeOptions kIndicDigits{.arabicIndicDigits = true};

// clang-format off
const ShapeCase kCases[] = {
    // Letter forms. beh joins both ways; dal, alef and reh only to the right.
    {"IsolatedBeh", "\u0628", {}, U"\uFE8F"},
    {"InitialAndFinalBeh", "\u0628\u0628", {}, U"\uFE90\uFE91"},
    {"MedialBeh", "\u0628\u0628\u0628", {}, U"\uFE90\uFE92\uFE91"},
    {"KatabaThreeForms", "\u0643\u062A\u0628", {}, U"\uFE90\uFE98\uFEDB"},
    {"RightJoinersBreakTheWord", "\u062F\u0627\u0631", {}, U"\uFEAD\uFE8D\uFEA9"},
    {"Hydrogen", "\u0647\u064A\u062F\u0631\u0648\u062C\u064A\u0646", {},
     U"\uFEE6\uFEF4\uFE9F\uFEED\uFEAD\uFEAA\uFEF4\uFEEB"},
    {"FinalTehMarbuta", "\u0641\u0636\u0629", {}, U"\uFE94\uFEC0\uFED3"},
    {"YehWithHamzaJoinsBothWays", "\u0632\u0626\u0628\u0642", {}, U"\uFED6\uFE92\uFE8B\uFEAF"},
    {"AlefMaksuraEndsAWord", "\u0639\u0644\u0649", {}, U"\uFEF0\uFEE0\uFECB"},
    {"TatweelJoinsBothSides", "\u0640\u0628\u0640", {}, U"\u0640\uFE92\u0640"},

    // Lam-alef: isolated after a non-joiner, final after a joining letter.
    {"LamAlef", "\u0644\u0627", {}, U"\uFEFB"},
    {"LamAlefHamzaAbove", "\u0644\u0623", {}, U"\uFEF7"},
    {"LamAlefHamzaBelow", "\u0644\u0625", {}, U"\uFEF9"},
    {"LamAlefMadda", "\u0644\u0622", {}, U"\uFEF5"},
    {"FinalLamAlef", "\u0628\u0644\u0627", {}, U"\uFEFC\uFE91"},
    {"FinalLamAlefHamzaAbove", "\u0628\u0644\u0623", {}, U"\uFEF8\uFE91"},
    {"FinalLamAlefHamzaBelow", "\u0628\u0644\u0625", {}, U"\uFEFA\uFE91"},
    {"FinalLamAlefMadda", "\u0628\u0644\u0622", {}, U"\uFEF6\uFE91"},
    {"Salam", "\u0633\u0644\u0627\u0645", {}, U"\uFEE1\uFEFC\uFEB3"},
    {"LamLamAlef", "\u0644\u0644\u0627", {}, U"\uFEFC\uFEDF"},
    {"Electrons", "\u0627\u0644\u0625\u0644\u0643\u062A\u0631\u0648\u0646\u0627\u062A", {},
     U"\uFE95\uFE8E\uFEE7\uFEED\uFEAE\uFE98\uFEDC\uFEDF\uFEF9\uFE8D"},
    {"TatweelKeepsLamAndAlefApart", "\u0644\u0640\u0627", {}, U"\uFE8E\u0640\uFEDF"},

    // Direction: Latin and digit runs stay left to right inside Arabic, and
    // a line with any Arabic letter is right to left even if Latin comes first.
    {"LatinAndDigitsInArabic", "\u0643\u0631\u0628\u0648\u0646 C 12", {},
     U"C 12 \uFEE5\uFEEE\uFE91\uFEAE\uFEDB"},
    {"LatinFirstStillRightToLeft", "H \u0647\u064A\u062F\u0631\u0648\u062C\u064A\u0646", {},
     U"\uFEE6\uFEF4\uFE9F\uFEED\uFEAD\uFEAA\uFEF4\uFEEB H"},
    {"NumbersInRightToLeftOrder", "\u0628 12 34", {}, U"34 12 \uFE8F"},
    {"HebrewIsReorderedUnshaped", "\u05E9\u05DC\u05D5\u05DD 1", {},
     U"1 \u05DD\u05D5\u05DC\u05E9"},
    {"LatinOnlyUnchanged", "Hydrogen 118 (H) a+b=c", {}, U"Hydrogen 118 (H) a+b=c"},

    // Brackets are mirrored where they sit in right-to-left text.
    {"BracketsAroundArabic", "\u0628 (\u0628) [\u0628]", {}, U"[\uFE8F] (\uFE8F) \uFE8F"},
    {"BracketsAroundLatin", "\u0628 (C)", {}, U"(C) \uFE8F"},

    // Lines are shaped on their own and keep their order.
    {"TwoLines", "\u0628\u0628\n\u0644\u0627", {}, U"\uFE90\uFE91\n\uFEFB"},
    {"CarriageReturnStaysAtLineEnd", "\u0628\u0628\r\n\u0628", {}, U"\uFE90\uFE91\r\n\uFE8F"},
    {"BlankAndTrailingLines", "\u0628\n\n\u0628\n", {}, U"\uFE8F\n\n\uFE8F\n"},
    {"LatinLineThenArabicLine", "Hi 1\n\u0628\u0628", {}, U"Hi 1\n\uFE90\uFE91"},

    // Vowel marks: kept after their letter, or gone.
    {"KatabaMarksRemoved", "\u0643\u064E\u062A\u064E\u0628\u064E", {}, U"\uFE90\uFE98\uFEDB"},
    {"KatabaMarksKept", "\u0643\u064E\u062A\u064E\u0628\u064E", kMarksKept,
     U"\uFE90\u064E\uFE98\u064E\uFEDB\u064E", false},
    {"ShaddaAndTanweenRemoved", "\u0645\u062D\u0645\u0651\u062F\u064C", {},
     U"\uFEAA\uFEE4\uFEA4\uFEE3"},
    {"ShaddaAndTanweenKept", "\u0645\u062D\u0645\u0651\u062F\u064C", kMarksKept,
     U"\uFEAA\u064C\uFEE4\u0651\uFEA4\uFEE3", false},
    {"MarkOnLamStillLigates", "\u0633\u0644\u064E\u0627\u0645", kMarksKept,
     U"\uFEE1\uFEFC\u064E\uFEB3", false},
    {"MarkOnLamRemovedLigates", "\u0633\u0644\u064E\u0627\u0645", {}, U"\uFEE1\uFEFC\uFEB3"},
    {"DaggerAlefRemoved", "\u0647\u0670\u0630\u0627", {}, U"\uFE8D\uFEAC\uFEEB", false},
    {"DaggerAlefKept", "\u0647\u0670\u0630\u0627", kMarksKept, U"\uFE8D\uFEAC\uFEEB\u0670", false},
    {"CombiningHamzaIsNotAVowel", "\u0633\u0627\u0654\u0644", {},
     U"\uFEDD\uFE8E\u0654\uFEB3", false},

    // Digits.
    {"DigitsKept", "\u0627\u0644\u0648\u0632\u0646 26.9", {},
     U"26.9 \uFEE5\uFEAF\uFEEE\uFEDF\uFE8D"},
    {"DigitsToArabicIndic", "\u0627\u0644\u0648\u0632\u0646 26.9", kIndicDigits,
     U"\u0662\u0666.\u0669 \uFEE5\uFEAF\uFEEE\uFEDF\uFE8D"},
    {"ArabicIndicNumbersInOrder", "\u0628 12 34", kIndicDigits,
     U"\u0663\u0664 \u0661\u0662 \uFE8F"},
    {"DigitsInLatinLine", "Hydrogen 118", kIndicDigits, U"Hydrogen \u0661\u0661\u0668"},

    // Pass-through and empty input.
    {"Empty", "", {}, U""},
    {"PresentationFormsPassThrough", "\uFEDF\uFE8E", {}, U"\uFE8E\uFEDF", false},
    {"ArabicQuestionMarkPassesThrough", "\u0646\u0639\u0645\u061F", {},
     U"\u061F\uFEE2\uFECC\uFEE7"},

    // Ill-formed UTF-8: one U+FFFD per maximal ill-formed subsequence.
    {"TruncatedAtEnd", "\u0628\xD8", {}, U"\uFFFD\uFE8F"},
    {"ViewEndsInsideSequence", std::string_view("\u0628\u0628", 3), {}, U"\uFFFD\uFE8F"},
    {"TruncatedThreeByteAtEnd", "x\xE2\x82", {}, U"x\uFFFD"},
    {"TruncatedBeforeAscii", "\xD8" "a", {}, U"\uFFFDa"},
    {"LoneContinuation", "\x80" "\u0628", {}, U"\uFE8F\uFFFD"},
    {"OverlongTwoByte", "a\xC0\xAF" "b", {}, U"a\uFFFD\uFFFDb"},
    {"OverlongThreeByte", "\xE0\x80\xAF", {}, U"\uFFFD\uFFFD\uFFFD"},
    {"OverlongInsideArabic", "\u0628\xC0\xAF\u0628", {}, U"\uFE8F\uFFFD\uFFFD\uFE8F"},
    {"Surrogate", "\xED\xA0\x80", {}, U"\uFFFD\uFFFD\uFFFD"},
    {"BeyondUnicode", "\xF4\x90\x80\x80", {}, U"\uFFFD\uFFFD\uFFFD\uFFFD"},
};
// clang-format on

class ShapeArabicCase : public testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeArabicCase, GivesExpectedCodePoints) {
    const ShapeCase& c = GetParam();
    const std::u32string got = CodePoints(ShapeArabic(c.input, c.options));
    EXPECT_EQ(got, c.expected) << "expected " << Hex(c.expected) << "\n     got " << Hex(got);
}

INSTANTIATE_TEST_SUITE_P(Table, ShapeArabicCase, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ShapeCase>& info) {
                             return std::string(info.param.name);
                         });

// Checks the literal table itself against an independent implementation, so
// a wrong hand-derived value cannot hide behind a matching shaper bug.
TEST(ShapeArabicOracle, TableAgreesWithIcu) {
    for (const ShapeCase& c : kCases) {
        if (c.icuAgrees) {
            const std::u32string icu = IcuShape(c.input, c.options);
            EXPECT_EQ(icu, c.expected)
                << c.name << "\n  table " << Hex(c.expected) << "\n    ICU " << Hex(icu);
        }
    }
}

TEST(ShapeArabicOracle, ElementAndCategoryNamesMatchIcu) {
    for (const std::string_view word : kArabicElementWords) {
        const std::u32string got = CodePoints(ShapeArabic(word));
        const std::u32string icu = IcuShape(word);
        EXPECT_EQ(got, icu) << "for \"" << word << "\"\n  ICU " << Hex(icu) << "\n  got "
                            << Hex(got);
    }
}

TEST(ShapeArabicOracle, ElementNamesAsTwoLinesMatchIcu) {
    for (std::size_t i = 0; i + 1 < kArabicElementWords.size(); ++i) {
        std::string text(kArabicElementWords[i]);
        text += " 12 (Xy)\n";
        text += kArabicElementWords[i + 1];
        const ShapeOptions digits{.arabicIndicDigits = true};
        EXPECT_EQ(CodePoints(ShapeArabic(text, digits)), IcuShape(text, digits)) << text;
    }
}

// Random lines over letters that stress joining (dual and right joiners,
// lam and every alef, tatweel, teh marbuta, hamza), vowels that both remove,
// Latin, digits, spaces, brackets and punctuation, compared with ICU.
// Alef maksura is left out: Unicode joins it both ways, so inside a word it
// takes its initial and medial forms, where ICU keeps it right-joining; it
// only ever ends a word in Arabic text, where both agree (see the table).
TEST(ShapeArabicOracle, RandomMixedLinesMatchIcu) {
    const std::vector<std::string_view> pieces = {
        "\u0644", "\u0644", "\u0627", "\u0623", "\u0625", "\u0622", "\u0628", "\u062F", "\u0631",
        "\u0648", "\u0640", "\u0629", "\u0621", "\u0626", "\u0647", "\u064A", "\u0639", "\u0643",
        " ",      " ",      "a",      "Z",      "1",      "2",      ".",      ",",      "(",
        ")",      "[",      "]",      "-",      "\u064E", "\u0650", "\u0651", "\u061F", "\u060C"};
    std::mt19937 random(20240607);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(1, 14);
    for (int n = 0; n < 3000; ++n) {
        std::string text;
        for (int k = length(random); k > 0; --k) {
            text += pieces[pick(random)];
        }
        const ShapeOptions options{.arabicIndicDigits = (n % 3 == 0)};
        const std::u32string got = CodePoints(ShapeArabic(text, options));
        const std::u32string icu = IcuShape(text, options);
        ASSERT_EQ(got, icu) << "for " << Hex(CodePoints(text)) << "\n  ICU " << Hex(icu)
                            << "\n  got " << Hex(got);
    }
}

std::string HexBytes(std::string_view bytes) {
    std::string out;
    char buffer[8];
    for (const char b : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X ", static_cast<unsigned char>(b));
        out += buffer;
    }
    return out;
}

// Arbitrary bytes must give well-formed UTF-8 with each ill-formed part
// replaced by one U+FFFD, exactly where ICU's decoder replaces one.
TEST(ShapeArabicOracle, RandomBytesGiveValidUtf8) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 24);
    for (int n = 0; n < 3000; ++n) {
        std::string bytes;
        for (int k = length(random); k > 0; --k) {
            bytes += static_cast<char>(byte(random));
        }
        // An exact-size heap copy, so a read past the end is caught by the
        // address sanitizer when the tests are built with it.
        const std::vector<char> exact(bytes.begin(), bytes.end());
        const std::u32string got =
            CodePoints(ShapeArabic(std::string_view(exact.data(), exact.size()), kMarksKept));
        std::u16string decoded(bytes.size() + 1, u'\0');
        int32_t decodedLength = 0;
        UErrorCode error = U_ZERO_ERROR;
        u_strFromUTF8WithSub(decoded.data(), static_cast<int32_t>(decoded.size()), &decodedLength,
                             bytes.data(), static_cast<int32_t>(bytes.size()), 0xFFFD, nullptr,
                             &error);
        ASSERT_TRUE(U_SUCCESS(error)) << u_errorName(error);
        const auto replacements =
            std::count(decoded.begin(), decoded.begin() + decodedLength, u'\uFFFD');
        ASSERT_EQ(std::count(got.begin(), got.end(), U'\uFFFD'), replacements)
            << "for bytes " << HexBytes(bytes) << "\n  got " << Hex(got);
    }
}

}  // namespace
