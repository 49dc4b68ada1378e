// Line breaking with a made-up measure: every byte is 10 pixels wide.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/TextLayout.h"

namespace pt {
namespace {

// Checks line breaking, reading direction and the choice of font size against measures made of
// plain arithmetic, so that expected widths can be worked out by hand. Lines runs BreakLines with
// ten pixels a byte and keeps the texts for comparison. FitPixelSize is held against a table of
// sizes and then against FitByWholeScan, a slower search that must agree on size and lines. Bytes
// are counted, not letters, so "é" is 20 wide.
float TenPerByte(std::string_view s) {
    return static_cast<float>(s.size()) * 10;
}

std::vector<std::string> Lines(std::string_view text, float width, bool wrap = true) {
    std::vector<std::string> out;
    for (auto& l : BreakLines(text, width, wrap, TenPerByte)) out.push_back(l.text);
    return out;
}

using V = std::vector<std::string>;

TEST(BreakLines, TableOfCases) {
    // A line may fill the width exactly: "aa bb" is 5 bytes, 50 pixels, and fits a box of 50,
    // while adding " cc" would make 80. "Réinitialiser" takes 140 in a box of 60 and is neither
    // split nor dropped.
    struct Case {
        const char* what;
        const char* text;
        float width;
        bool wrap;
        V expected;
    } cases[] = {
        {"fits on one line", "On/Off resize", 200, true, {"On/Off resize"}},
        {"breaks at blanks",
         "Change orientation axes",
         130,
         true,
         {"Change", "orientation", "axes"}},
        {"keeps words together while they fit", "aa bb cc dd", 50, true, {"aa bb", "cc dd"}},
        {"explicit breaks, empty line kept", "Help\n\nMove", 500, true, {"Help", "", "Move"}},
        {"a word wider than the box keeps its own line",
         "a Réinitialiser b",
         60,
         true,
         {"a", "Réinitialiser", "b"}},
        {"no wrapping", "Change orientation axes", 50, false, {"Change orientation axes"}},
        {"zero width does not wrap", "Change orientation", 0, true, {"Change orientation"}},
        {"carriage return before a break is dropped",
         "Move\r\nRotate",
         500,
         true,
         {"Move", "Rotate"}},
        {"empty text is one empty line", "", 100, true, {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(Lines(c.text, c.width, c.wrap), c.expected) << c.what;
}

TEST(BreakLines, RightToLeftTextKeepsItsReadingStartOnTheFirstLine) {
    // Display order: the word read first ("ﺮﻴﻴﻐﺗ") is at the right end.
    std::string first = "ﺮﻴﻴﻐﺗ", second = "ﺭﻮﺤﻣ", third = "ﻥﺍﺭﻭﺪﻟﺍ";
    std::string display = third + " " + second + " " + first;
    // Just wide enough for the two words read first. They stand at the right end, so the first
    // line has to be filled from there; filling from the left would put the word read last on top.
    float width = TenPerByte(second + " " + first);
    EXPECT_EQ(Lines(display, width), (V{second + " " + first, third}));
}

TEST(BreakLines, WidthsComeFromTheMeasure) {
    auto lines = BreakLines("ab cde", 40, true, TenPerByte);
    ASSERT_EQ(lines.size(), 2u);
    // The whole text would be 60 wide in a box of 40. The blank at the break counts for neither
    // line: 2 bytes give 20, 3 give 30.
    EXPECT_EQ(lines[0].width, 20);
    EXPECT_EQ(lines[1].width, 30);
}

// Digits and blanks do not decide: "12" leaves it to the Arabic letter after it, while the F of
// "Fe" settles its line as left to right. Text without letters gives false. The table has Arabic
// both as shaped forms and as plain letters.
TEST(StartsRightToLeft, FirstLetterWithADirectionDecides) {
    struct Case {
        const char* text;
        bool rtl;
    } cases[] = {{"Help", false}, {"ﺓﺪﻋﺎﺴﻤﻟﺍ", true}, {"12 ﺓﺪﻋﺎﺴﻤﻟﺍ", true}, {"26 Fe ﺪﻳﺪﺣ", false},
                 {"حديد", true},  {"Échelle", false}, {"", false},           {"123", false}};
    for (const auto& c : cases) EXPECT_EQ(StartsRightToLeft(c.text), c.rtl) << c.text;
}

TEST(FitPixelSize, LargestSizeThatFitsTheBox) {
    // Made-up font: each byte is half the pixel size wide, lines are 1.25 sizes apart.
    auto measure = [](std::string_view s, int px) {
        // "He" is thus as wide as the size itself, which gives 17 in a box of 17. With a height of
        // 20 the answer is 16, as 16 * 1.25 is exactly 20. The three wrapped lines need 3 * 16.25
        // = 48.75 at size 13 but 52.5 at 14, over the 50 allowed.
        return static_cast<float>(s.size()) * static_cast<float>(px) * 0.5f;
    };
    auto skip = [](int px) { return static_cast<float>(px) * 1.25f; };
    struct Case {
        const char* what;
        const char* text;
        int largest, smallest;
        float width, height;
        bool wrap;
        int expected;
    } cases[] = {
        {"fits at the largest size", "He", 26, 9, 60, 40, false, 26},
        {"narrower box: the width decides", "He", 26, 9, 17, 40, false, 17},
        {"lower box: the height decides", "He", 26, 9, 60, 20, false, 16},
        {"never below the smallest", "89-103", 13, 6, 20, 40, false, 6},
        {"wrapping: two lines that fit", "aa bb", 20, 6, 20, 50, true, 20},
        {"wrapping: three lines no longer fit the height", "aa bb cc", 20, 6, 20, 50, true, 13},
        {"several lines, the widest decides", "a\nabcd", 20, 6, 40, 100, false, 20},
        {"empty text keeps the largest", "", 20, 6, 1, 1, false, 20},
        {"smallest above largest: the largest", "Og", 10, 12, 1, 1, false, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            FitPixelSize(c.text, c.largest, c.smallest, c.width, c.height, c.wrap, measure, skip),
            c.expected)
            << c.what;
}

// Every size from the largest down, each broken whole, first one that fits:
// the plain scan FitPixelSize must agree with, lines included.
int FitByWholeScan(std::string_view text, int largest, int smallest, float width, float height,
                   bool wrap, const MeasureTextAt& measure, const LineSkipAt& skip) {
    // Empty text still breaks into one line, whose height could fail a tiny box, so it has to
    // return before the scan.
    if (text.empty()) return largest;
    // A smallest above the largest is pulled down to it; the loop then never runs and the largest
    // is returned.
    smallest = std::max(1, std::min(smallest, largest));
    // Stops above the smallest size, which is returned below without being measured, even if it
    // does not fit.
    for (int px = largest; px > smallest; --px) {
        auto lines =
            BreakLines(text, width, wrap, [&](std::string_view s) { return measure(s, px); });
        bool fits = skip(px) * static_cast<float>(lines.size()) <= height;
        // Needed even with wrapping, since a word wider than the box keeps a line of its own.
        for (const TextLine& l : lines) fits = fits && l.width <= width;
        if (fits) return px;
    }
    return smallest;
}

TEST(FitPixelSize, AgreesWithTheWholeScanWhereSizesDoNotFitInOrder) {
    // Widths and line distances that jump about with the size, as hinted
    // glyphs may: a smaller size can be wider than a larger one.
    auto measure = [](std::string_view s, int px) {
        float w = 0;
        // The byte "a" is 13 wide at size 11 but 6 at size 12, so a search that halves the range
        // could miss the largest fit. The unsigned cast keeps the bytes of accented letters from
        // going negative.
        for (char c : s)
            w += static_cast<float>((static_cast<unsigned char>(c) * 7 + px * 3) % 11 + px / 2);
        return w;
    };
    // Size 6 gives 8 and size 7 gives 7, so heights are out of order too.
    auto skip = [](int px) { return static_cast<float>(px + (px * 5) % 7); };
    const char* texts[] = {"Hydrogen",
                           "Alkaline earth metal",
                           "aa bb cc dd ee ff gg",
                           "Change orientation axes\nReset",
                           "Réinitialiser la vue",
                           "a b",
                           "ﻥﺍﺭﻭﺪﻟﺍ ﺭﻮﺤﻣ ﺮﻴﻴﻐﺗ",
                           "x\n\ny z"};
    int checked = 0, fittedBelowLargest = 0;
    for (const char* text : texts)
        for (bool wrap : {false, true})
            for (float width : {0.f, 30.f, 75.f, 140.f, 400.f})
                for (float height : {12.f, 40.f, 90.f, 300.f})
                    for (auto [largest, smallest] : {std::pair{40, 8}, {18, 18}, {24, 3}}) {
                        // Fresh for each box, because staying empty is the sign that no tried size
                        // fitted.
                        std::vector<TextLine> lines;
                        int px = FitPixelSize(text, largest, smallest, width, height, wrap, measure,
                                              skip, &lines);
                        std::string what = std::string(text) + " wrap " + std::to_string(wrap) +
                                           " box " + std::to_string(width) + "x" +
                                           std::to_string(height) + " from " +
                                           std::to_string(largest);
                        ASSERT_EQ(px, FitByWholeScan(text, largest, smallest, width, height, wrap,
                                                     measure, skip))
                            << what;
                        if (lines.empty()) continue;  // nothing fitted: the smallest, untried
                        auto whole = BreakLines(text, width, wrap,
                                                [&](std::string_view s) { return measure(s, px); });
                        ASSERT_EQ(lines.size(), whole.size()) << what;
                        for (size_t i = 0; i < lines.size(); ++i) {
                            EXPECT_EQ(lines[i].text, whole[i].text) << what;
                            EXPECT_EQ(lines[i].width, whole[i].width) << what;
                        }
                        ++checked;
                        // The range 18 to 18 can never count here, as its only size is the
                        // largest.
                        fittedBelowLargest += px < largest ? 1 : 0;
                    }
    // The table reaches both sizes that fit at once and sizes found further down.
    EXPECT_GT(checked, 100);
    // Without these two floors the test could pass with nearly every box skipped above or fitted
    // at the first size.
    EXPECT_GT(fittedBelowLargest, 20);
}

}  // namespace
}  // namespace pt
