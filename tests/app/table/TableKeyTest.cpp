// The colour key's entries, the colour-blind palette and the colour science
// it is checked with.
#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

#include "app/atom/ElementTables.h"
#include "app/table/ColorVision.h"
#include "app/table/TableKey.h"

namespace ptable {
namespace {

// Checks the colour key and the colour-blind palette by measuring colours rather than only
// comparing stored values. ToSrgb drops a palette entry's alpha, then ClosestPair runs each pair
// through Simulate, ToLab and Ciede2000 and keeps the smallest difference. The first tests pin
// that colour arithmetic to known results, so the palette tests that follow can lean on it. The
// key tests then compare KeyEntries and CellColor under both palettes with the element tables.
// Colour ids count from 0 while categories count from 1.
Srgb ToSrgb(const PaletteColor& c) {
    return {c[0], c[1], c[2]};
}

// Smallest CIEDE2000 difference between any two colours, as seen with `vision`.
struct Closest {
    // Starts above any real colour difference so that the first pair replaces it. With fewer than
    // two colours no pair is compared, and this value comes back with both indices 0.
    double difference = 1e9;
    size_t first = 0, second = 0;
};
// Compares each unordered pair once, since k starts at i + 1. The count may be smaller than the
// array, which lets a caller leave trailing colours out, but it must not exceed N. The strict
// comparison keeps the earliest pair on a tie.
template <size_t N>
Closest ClosestPair(const std::array<PaletteColor, N>& colors, size_t count, Vision vision) {
    Closest c;
    for (size_t i = 0; i < count; ++i)
        for (size_t k = i + 1; k < count; ++k) {
            double d = Ciede2000(ToLab(Simulate(ToSrgb(colors[i]), vision)),
                                 ToLab(Simulate(ToSrgb(colors[k]), vision)));
            if (d < c.difference) c = {d, i, k};
        }
    return c;
}

TEST(ColorVisionTest, Ciede2000MatchesSharmasPublishedPairs) {
    // Sharma, Wu and Dalal (2005), table 1: pairs 1, 7, 13, 15, 17, 18, 25, 32
    // (the hue wrap-around and near-neutral cases among them).
    struct Case {
        Lab x, y;
        double expected;
    } cases[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.49, -0.001}, {50, -2.49, 0.0009}, 7.1792},
        {{50, 2.49, -0.001}, {50, -2.49, 0.0011}, 7.2195},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{50, 2.5, 0}, {61, -5, 29}, 22.8977},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{2.0776, 0.0795, -1.135}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    for (const auto& c : cases) {
        // The expected values carry four decimals, hence the tolerance. It is tight enough to
        // separate the third and fourth cases, whose inputs differ by only 0.0002 in one b yet
        // give 7.1792 and 7.2195.
        EXPECT_NEAR(Ciede2000(c.x, c.y), c.expected, 1e-4) << c.x.l << " " << c.x.a << " " << c.x.b;
        EXPECT_NEAR(Ciede2000(c.y, c.x), c.expected, 1e-4) << "the difference is symmetric";
    }
}

TEST(ColorVisionTest, LabAndSimulationKeepTheirFixedPoints) {
    Lab white = ToLab({255, 255, 255});
    EXPECT_NEAR(white.l, 100, 1e-3);
    EXPECT_NEAR(white.a, 0, 1e-3);
    EXPECT_NEAR(white.b, 0, 1e-3);
    Lab red = ToLab({255, 0, 0});
    EXPECT_NEAR(red.l, 53.24, 0.01);
    EXPECT_NEAR(red.a, 80.09, 0.01);
    EXPECT_NEAR(red.b, 67.20, 0.01);
    // Greys look the same to everyone; pure red does not.
    for (Vision v : kAllVisions) {
        for (std::uint8_t g : {0, 128, 255}) {
            Srgb s = Simulate({g, g, g}, v);
            // One step per channel is allowed for rounding on the way through the simulation.
            EXPECT_NEAR(s.r, g, 1) << VisionName(v);
            EXPECT_NEAR(s.g, g, 1) << VisionName(v);
            EXPECT_NEAR(s.b, g, 1) << VisionName(v);
        }
    }
    // A protanope sees red much darker and yellower; a tritanope barely changes it.
    Srgb protanRed = Simulate({255, 0, 0}, Vision::Protanopia);
    EXPECT_LT(ToLab(protanRed).l, 45);
    EXPECT_LT(Ciede2000(ToLab(Simulate({255, 0, 0}, Vision::Tritanopia)), red), 10);
    // Black on white is the largest ratio there is: (1 + 0.05) / (0 + 0.05) = 21.
    EXPECT_NEAR(ContrastRatio({0, 0, 0}, {255, 255, 255}), 21, 1e-9);
}

TEST(ColorBlindPaletteTest, EveryTwoCategoriesStayTenApartForEveryDichromacy) {
    std::ostringstream standard;
    for (Vision v : kAllVisions) {
        Closest c = ClosestPair(kColorBlindPalette, kColorBlindPalette.size(), v);
        // The indices are palette positions, so 1 is added to print category numbers.
        EXPECT_GE(c.difference, 10.0) << VisionName(v) << ": categories " << c.first + 1 << " and "
                                      << c.second + 1 << " are " << c.difference << " apart";
        // What the default palette scores on the same test, for comparison
        // (its 10 category colours, and with oganesson's colour of its own).
        Closest d = ClosestPair(kTablePalette, kCategoryCount, v);
        // This run covers every pair of the previous one plus those with id 10, so its result can
        // only be equal or smaller. Both default palette scores are reported, not asserted.
        Closest d11 = ClosestPair(kTablePalette, kTablePalette.size(), v);
        standard << VisionName(v) << " " << std::fixed << std::setprecision(2) << d.difference
                 << " (ids " << d.first << "," << d.second << "; with id 10: " << d11.difference
                 << "); colour-blind palette " << c.difference << "\n";
    }
    // Stores the scores in the test report as well as printing them.
    RecordProperty("closest_pairs", standard.str());
    std::cout << standard.str();
}

TEST(ColorBlindPaletteTest, CellLabelsReadOnEveryColourInBlackOrWhite) {
    for (size_t i = 0; i < kColorBlindPalette.size(); ++i) {
        Srgb c = ToSrgb(kColorBlindPalette[i]);
        // A label may be black or white, so only the better of the two ratios has to reach the
        // limit.
        double best = std::max(ContrastRatio(c, {0, 0, 0}), ContrastRatio(c, {255, 255, 255}));
        EXPECT_GE(best, 4.5) << "category " << i + 1;
    }
}

// Takes the text from the first element, by atomic number, that belongs to the category. The
// language picks a column from 4 upwards, so language 1 reads column 5. A category without
// elements gives an empty string.
std::string CategoryText(int category, size_t language) {
    for (int z = 1; z <= 118; ++z)
        if (CategoryOf(z) == category) return std::string(kElementsNames[z - 1][language + 4]);
    return "";
}

TEST(TableKeyTest, DefaultKeyShowsEachColourOnceAndOganessonsColourAsItsOwn) {
    auto entries = KeyEntries(TablePalette::Standard);
    // Stops the test here on a wrong size, because the checks below index entries 1 and 2
    // directly.
    ASSERT_EQ(entries.size(), 11u) << "one entry per palette colour the cells carry";
    for (size_t i = 0; i < entries.size(); ++i)
        for (size_t k = i + 1; k < entries.size(); ++k)
            EXPECT_NE(entries[i].color, entries[k].color) << "entries " << i << " and " << k;
    // The noble gases: six cells in one colour, oganesson in another.
    ASSERT_EQ(entries[1].category, 2);
    EXPECT_EQ(entries[1].elements, (std::vector<int>{2, 10, 18, 36, 54, 86}));
    EXPECT_EQ(entries[1].color, kTablePalette[1]);
    // True because category 2 is split over two entries; the last entry, which holds its whole
    // category, expects false.
    EXPECT_TRUE(entries[1].partOfCategory);
    ASSERT_EQ(entries[2].category, 2);
    EXPECT_EQ(entries[2].elements, std::vector<int>{118});
    EXPECT_EQ(entries[2].color, kTablePalette[10]);
    EXPECT_EQ(entries[2].colorIds, std::vector<int>{10});
    EXPECT_EQ(CategoryText(entries[2].category, 1), "Noble gas");
    // Every element is in exactly one entry, and every entry in one category.
    std::vector<int> seen(119, 0);
    for (const auto& e : entries)
        for (int z : e.elements) {
            // The vector has 119 slots so that z indexes it directly and slot 0 stays unused. A
            // final count of 0 means a missing element, 2 a repeated one.
            ++seen[static_cast<size_t>(z)];
            EXPECT_EQ(CategoryOf(z), e.category) << z;
        }
    for (int z = 1; z <= 118; ++z) EXPECT_EQ(seen[static_cast<size_t>(z)], 1) << z;
    EXPECT_EQ(entries.back().category, 10);
    EXPECT_EQ(entries.back().colorIds, std::vector<int>{9});
    EXPECT_FALSE(entries.back().partOfCategory);
}

TEST(TableKeyTest, ColorBlindKeyHasOneEntryPerCategoryInItsPaletteColour) {
    auto entries = KeyEntries(TablePalette::ColorBlind);
    ASSERT_EQ(entries.size(), static_cast<size_t>(kCategoryCount));
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].category, static_cast<int>(i) + 1);
        EXPECT_EQ(entries[i].color, kColorBlindPalette[i]);
        EXPECT_FALSE(entries[i].partOfCategory);
    }
    EXPECT_EQ(entries[1].colorIds, (std::vector<int>{1, 10})) << "oganesson joins the noble gases";
    // Id 10 has to be folded onto slot 1 here, whereas id 8 keeps its own slot and the standard
    // palette keeps slot 10 for id 10.
    EXPECT_EQ(CellColor(10, TablePalette::ColorBlind), kColorBlindPalette[1]);
    EXPECT_EQ(CellColor(8, TablePalette::ColorBlind), kColorBlindPalette[8]) << "lanthanides";
    EXPECT_EQ(CellColor(10, TablePalette::Standard), kTablePalette[10]);
}

}  // namespace
}  // namespace ptable
