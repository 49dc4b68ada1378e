// The reading order of Tab over rectangles laid out as the app's screens are.
#include <gtest/gtest.h>

#include <vector>

#include "app/shell/FocusOrder.h"

namespace {

using ptable::NextStop;
using ptable::ReadingOrder;

// A top bar of three buttons of two sizes, a column of two buttons on the
// left, the first table cell beside the column's first button, and a strip
// of two controls at the bottom.
const std::vector<pt::Rect> kScreen = {
    {1218, 6, 52, 52},   // 0 top bar, right: screenshot
    {1166, 10, 44, 44},  // 1 top bar: info
    {802, 10, 44, 44},   // 2 top bar, leftmost link
    {13, 72, 64, 64},    // 3 column: table button
    {13, 146, 64, 64},   // 4 column: language
    {102, 72, 62, 62},   // 5 first cell, on the table button's line
    {110, 600, 60, 60},  // 6 strip: previous
    {180, 600, 60, 60},  // 7 strip: play
};

TEST(FocusOrderTest, LinesFromTheTopEachFromTheReadingSide) {
    EXPECT_EQ(ReadingOrder(kScreen, false), (std::vector<std::size_t>{2, 1, 0, 3, 5, 4, 6, 7}));
    EXPECT_EQ(ReadingOrder(kScreen, true), (std::vector<std::size_t>{0, 1, 2, 5, 3, 4, 7, 6}));
    EXPECT_TRUE(ReadingOrder({}, true).empty());
}

TEST(FocusOrderTest, TabWrapsAtBothEnds) {
    struct Case {
        std::size_t count;
        std::optional<std::size_t> current;
        bool backwards;
        std::optional<std::size_t> next;
    } cases[] = {
        {3, std::nullopt, false, 0},
        {3, std::nullopt, true, 2},
        {3, 0, false, 1},
        {3, 2, false, 0},
        {3, 0, true, 2},
        {3, 7, false, 0},
        {0, std::nullopt, false, std::nullopt},
        {1, 0, true, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextStop(c.count, c.current, c.backwards), c.next)
            << c.count << " stops, from " << (c.current ? int(*c.current) : -1)
            << (c.backwards ? " backwards" : "");
}

}  // namespace

#include "app/shell/KeyboardFocus.h"
#include "app/table/TableGridLayout.h"
#include "app/table/TableLayout.h"
#include "content/scenes/SceneKit.h"

namespace {

// One of the ring's two bands reads at 3:1 or more on whatever lies beside it.
float RingContrast(pt::Color background) {
    return std::max(ptable::Contrast(ptable::kFocusRingLight, background),
                    ptable::Contrast(ptable::kFocusRingDark, background));
}

TEST(FocusRingTest, OneOfItsBandsStandsOutOnEveryBackground) {
    std::vector<pt::Color> backgrounds = {ptable::palette::kPanel,     ptable::palette::kSwitchOn,
                                          ptable::palette::kSwitchOff, ptable::palette::kInfoBlue,
                                          ptable::palette::kTeal,      ptable::palette::kOrange,
                                          ptable::palette::kSkyBlue};
    for (const auto& p : ptable::kTablePalette)
        backgrounds.push_back(pt::Color::Bytes(p[0], p[1], p[2]));
    // And every grey, and every fully saturated hue, as the atom view may show any.
    for (int v = 0; v <= 255; v += 5) {
        const auto b = static_cast<std::uint8_t>(v);
        for (pt::Color c : {pt::Color::Bytes(b, b, b), pt::Color::Bytes(255, b, 0),
                            pt::Color::Bytes(0, 255, b), pt::Color::Bytes(b, 0, 255)})
            backgrounds.push_back(c);
    }
    for (const pt::Color& bg : backgrounds)
        EXPECT_GE(RingContrast(bg), 3.0f) << "on " << bg.r << ", " << bg.g << ", " << bg.b;
}

}  // namespace
