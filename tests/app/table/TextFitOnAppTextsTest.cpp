// Fitting and breaking with the bundled font on the app's own texts (element
// names and categories in every language, interface strings): the size
// FitSize picks is the one the plain scan of every size from the largest
// down picks, and the lines drawn are the lines BreakLines makes at it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/atom/ElementTables.h"
#include "platform/io/Resources.h"
#include "platform/render/TextPainter.h"

namespace {

namespace fs = std::filesystem;

// Collects a large set of real texts and runs each through every mix of weight, wrapping, largest
// size and box shape. For each case the test works out the answer itself with BreakLines and the
// painter's own Measure and LineSkip, then compares FitSize against it. The size FitSize returns
// feeds the second half, where Layout's lines are checked against a new BreakLines at that size.
// The resource root is global to these steps, so it is set before the painter measures anything
// and put back at the end.
std::vector<std::string> AppTexts() {
    std::vector<std::string> texts;
    for (const auto& row : ptable::kElementsNames)
        for (std::string_view cell : row) texts.emplace_back(cell);
    // PTABLE_TEST_DATA is <source>/tests/app/table/data.
    const fs::path strings =
        fs::path(PTABLE_TEST_DATA).parent_path().parent_path().parent_path().parent_path() /
        "content" / "strings";
    for (const auto& entry : fs::directory_iterator(strings)) {
        if (entry.path().extension() != ".tsv") continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            // The text starts after the first tab, so later tabs stay in it; a line with no tab
            // adds nothing.
            auto tab = line.find('\t');
            if (tab != std::string::npos) texts.push_back(line.substr(tab + 1));
        }
    }
    return texts;
}

TEST(TextFitOnAppTexts, SizesAndLinesAreThoseOfThePlainScan) {
    const std::string saved = pt::Resources::Root();
    // The block below ends the painter's life before the old root comes back.
    pt::Resources::SetRoot(PTABLE_RESOURCES);
    {
        pt::TextPainter painter(nullptr);  // measuring needs no renderer
        const auto texts = AppTexts();
        ASSERT_GT(texts.size(), 900u);  // the tables and files were found
        ASSERT_GT(painter.Measure("Fe", 20, false), 0) << "the bundled font opens";
        struct Box {
            float w, h;
        } boxes[] = {{40, 16}, {90, 30}, {160, 60}};
        int belowLargest = 0;
        for (bool bold : {false, true})
            for (bool wrap : {false, true})
                for (int largest : {12, 26})
                    for (const Box& box : boxes)
                        for (const std::string& text : texts) {
                            const int smallest = 6;
                            int expected = largest;
                            std::vector<pt::TextLine> lines;
                            // The smallest size is never measured, as it is the answer when
                            // nothing else fits: from 12 the scan tries 12 down to 7, then settles
                            // for 6.
                            for (int px = largest; px > smallest; --px) {
                                lines = pt::BreakLines(text, box.w, wrap, [&](std::string_view s) {
                                    return painter.Measure(s, px, bold);
                                });
                                // All lines together must fit the height: two lines in the 16 high
                                // box need a line skip of 8 or less.
                                bool fits = static_cast<float>(painter.LineSkip(px, bold)) *
                                                static_cast<float>(lines.size()) <=
                                            box.h;
                                for (const auto& l : lines) fits = fits && l.width <= box.w;
                                expected = fits ? px : smallest;
                                if (fits) break;
                            }
                            int px = painter.FitSize(text, largest, smallest, bold, wrap,
                                                     {0, 0, box.w, box.h});
                            ASSERT_EQ(px, expected) << text << " in " << box.w << "x" << box.h;
                            belowLargest += px < largest ? 1 : 0;
                            // Broken again because the scan's lines can belong to another size:
                            // when it falls back to 6, they were made at 7.
                            auto fresh = pt::BreakLines(text, box.w, wrap, [&](std::string_view s) {
                                return painter.Measure(s, px, bold);
                            });
                            const auto& drawn = painter.Layout(text, px, bold, box.w, wrap);
                            // Must stop here on a mismatch, since the loop below indexes both
                            // lists by the length of one.
                            ASSERT_EQ(drawn.size(), fresh.size()) << text;
                            for (size_t i = 0; i < drawn.size(); ++i) {
                                EXPECT_EQ(drawn[i].text, fresh[i].text) << text;
                                EXPECT_EQ(drawn[i].width, fresh[i].width) << text;
                            }
                        }
        EXPECT_GT(belowLargest, 1000);  // the boxes make many texts shrink
    }
    pt::Resources::SetRoot(saved);
}

}  // namespace
