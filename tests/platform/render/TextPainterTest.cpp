// Text is laid out with the widths it is drawn with: one face serves every
// size, so a face that has measured at other sizes first must measure as a
// face opened at the size asked for does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/io/Resources.h"
#include "platform/render/TextPainter.h"

namespace {

TEST(TextPainter, AFaceSetToASizeMeasuresAsOneOpenedAtIt) {
    const std::string saved = pt::Resources::Root();
    pt::Resources::SetRoot(PTABLE_RESOURCES);
    const std::vector<std::string> texts = {
        "Hydrogen", "Alkaline earth metal", "Fe 26 Iron", "Électrons: 2, 8, 14, 2",
        // Arabic as drawn: presentation forms in display order, with digits.
        "\xef\xbb\xa9\xef\xbb\xb3\xef\xba\xa0\xef\xbb\xa3 26", "\xef\xbb\xbb\xef\xbb\x9f"};
    constexpr int kSmallest = 6, kLargest = 48, kSizes = kLargest - kSmallest + 1;
    for (bool bold : {false, true}) {
        pt::TextPainter moved(nullptr);  // measuring needs no renderer
        // Sizes in a scattered order, so each is reached from another one.
        for (int i = 0; i < kSizes; ++i) {
            const int px = kSmallest + (i * 17) % kSizes;
            pt::TextPainter fresh(nullptr);
            for (const std::string& text : texts) {
                const float want = fresh.Measure(text, px, bold);
                ASSERT_GT(want, 0) << "the bundled font opens";
                EXPECT_EQ(moved.Measure(text, px, bold), want)
                    << '"' << text << "\" at " << px << " px" << (bold ? ", bold" : "");
            }
            EXPECT_EQ(moved.LineSkip(px, bold), fresh.LineSkip(px, bold)) << px << " px";
        }
    }
    pt::Resources::SetRoot(saved);
}

}  // namespace
