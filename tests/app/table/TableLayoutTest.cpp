// The layout data and palette, checked against the element tables: each
// element's symbol and category come from there, not from a second copy.
#include <gtest/gtest.h>

#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "app/atom/ElementTables.h"
#include "app/table/TableLayout.h"

namespace ptable {
namespace {

// Walks the flat layout table and checks each row against facts obtained elsewhere. A row holds
// three strings: colour id, symbol and number. KindOf sorts rows by their marks, Decimal turns the
// strings into numbers, and LongFormPosition computes independently where an element belongs, to
// be compared with the row's index, grid row times kGridColumns plus column. Where turns that
// index back into a position for failure messages. The remaining tests cover the series
// placeholders, the colour ids and the palette.
std::optional<int> Decimal(std::string_view text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Parsing stops at the first character that is not part of a number, so the end check is what
    // rejects a range such as "57-71". A minus sign is accepted, which is why callers test the
    // range themselves.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    // "0" passes, being a valid colour id, while "07" does not.
    if (text.size() > 1 && text[0] == '0') return std::nullopt;  // no leading zeros
    return v;
}

std::string Where(size_t row) {
    return "data row " + std::to_string(row) + " (grid row " + std::to_string(row / kGridColumns) +
           ", column " + std::to_string(row % kGridColumns) + ")";
}

enum class Kind { Empty, Element, Placeholder };

// The empty mark is tested first, so a row with it in column 0 counts as empty whatever column 1
// holds.
Kind KindOf(const LayoutRow& row) {
    if (row[0] == kEmptyMark) return Kind::Empty;
    return row[1] == kPlaceholderMark ? Kind::Placeholder : Kind::Element;
}

// Where the long form puts atomic number z (grid row, column), worked out
// from the period lengths rather than read from the table.
std::pair<int, int> LongFormPosition(int z) {
    // The two series must be taken out before the period loop, because their numbers also lie
    // inside periods 6 and 7. Lanthanum, 57, goes to column 2 and 71 to column 16.
    if (z >= 57 && z <= 71) return {7, 2 + (z - 57)};
    if (z >= 89 && z <= 103) return {8, 2 + (z - 89)};
    if (z == 1) return {0, 0};
    if (z == 2) return {0, 17};
    struct Period {
        int row, first, last;
    };
    constexpr Period kPeriods[] = {{1, 3, 10},  {2, 11, 18}, {3, 19, 36},
                                   {4, 37, 54}, {5, 55, 86}, {6, 87, 118}};
    for (const auto& p : kPeriods) {
        if (z < p.first || z > p.last) continue;
        int offset = z - p.first;
        // Short periods skip the ten middle columns after their first two cells: carbon has offset
        // 6 - 3 = 3 and lands in column 13.
        if (p.last - p.first + 1 == 8) return {p.row, offset < 2 ? offset : offset + 10};
        // Iron has offset 26 - 19 = 7, giving grid row 3, column 7.
        if (p.last - p.first + 1 == 18) return {p.row, offset};
        // 32-element periods: two s-block cells, then the series (elsewhere), then 16 from
        // column 2.
        return {p.row, offset < 2 ? offset : offset - 14};
    }
    // Reached only for numbers outside 1 to 118.
    return {-1, -1};
}

TEST(TableLayoutTest, RowKindsAgreeAcrossColumnsAndCountAsTheLongForm) {
    std::map<Kind, int> counts;
    for (size_t j = 0; j < kGridRows * kGridColumns; ++j) {
        const LayoutRow& row = kTableLayout[j];
        const Kind kind = KindOf(row);
        ++counts[kind];
        // The grid tests column 0 for empty and column 1 for a placeholder;
        // the other columns must tell the same story.
        const bool anyEmpty = row[0] == kEmptyMark || row[1] == kEmptyMark || row[2] == kEmptyMark;
        EXPECT_EQ(anyEmpty, kind == Kind::Empty)
            << Where(j) << ": {" << row[0] << ", " << row[1] << ", " << row[2] << "}";
        if (kind != Kind::Empty) {
            auto id = Decimal(row[0]);
            // Must be fatal, since the next checks dereference the id.
            ASSERT_TRUE(id.has_value()) << Where(j) << ": colour id '" << row[0] << "'";
            EXPECT_GE(*id, 0) << Where(j);
            EXPECT_LT(*id, static_cast<int>(kPaletteSize)) << Where(j);
        }
    }
    // The three counts add up to 162, the nine rows of eighteen cells.
    EXPECT_EQ(counts[Kind::Empty], 42);
    EXPECT_EQ(counts[Kind::Element], 118);
    EXPECT_EQ(counts[Kind::Placeholder], 2);

    // The last row lies just past the grid, at index 162, so the loop above does not visit it.
    const LayoutRow& spare = kTableLayout[kLayoutRowCount - 1];
    EXPECT_EQ(kLayoutRowCount, 163u);
    EXPECT_TRUE(spare[0] == kEmptyMark && spare[1] == kEmptyMark && spare[2] == kEmptyMark)
        << "spare row is {" << spare[0] << ", " << spare[1] << ", " << spare[2] << "}";
}

TEST(TableLayoutTest, EveryElementOnceAtItsLongFormPlaceWithItsSymbol) {
    std::set<int> seen;
    for (size_t j = 0; j < kGridRows * kGridColumns; ++j) {
        const LayoutRow& row = kTableLayout[j];
        if (KindOf(row) != Kind::Element) continue;
        auto z = Decimal(row[2]);
        ASSERT_TRUE(z.has_value()) << Where(j) << ": number '" << row[2] << "'";
        // Also guards the lookup below, which indexes the names with z - 1.
        ASSERT_TRUE(*z >= 1 && *z <= 118) << Where(j) << ": number " << *z;
        EXPECT_TRUE(seen.insert(*z).second) << Where(j) << ": " << *z << " appears twice";
        EXPECT_EQ(row[1], kElementsNames[*z - 1][3]) << Where(j) << ": symbol of " << *z;
        auto [r, c] = LongFormPosition(*z);
        EXPECT_EQ(j, static_cast<size_t>(r * kGridColumns + c))
            << "element " << *z << " expected at grid row " << r << ", column " << c
            << ", found at " << Where(j);
    }
    // With each number in 1 to 118 and repeats reported above, a size of 118 means that none is
    // missing.
    EXPECT_EQ(seen.size(), 118u);
}

TEST(TableLayoutTest, PlaceholdersStandAtColumnTwoOfPeriodsSixAndSeven) {
    struct Case {
        size_t row;
        std::string_view colour, range;
    };
    // Grid rows count from 0, so rows 5 and 6 are periods 6 and 7.
    for (const Case& k :
         {Case{5 * kGridColumns + 2, "8", "57-71"}, Case{6 * kGridColumns + 2, "9", "89-103"}}) {
        const LayoutRow& row = kTableLayout[k.row];
        EXPECT_EQ(KindOf(row), Kind::Placeholder) << Where(k.row);
        EXPECT_EQ(row[0], k.colour) << Where(k.row);
        EXPECT_EQ(row[2], k.range) << Where(k.row);
    }
}

// Colour ids follow the categories of the element tables in their order
// (category clip Typ001 is id 0, ... Typ010 id 9); oganesson alone has id 10.
TEST(TableLayoutTest, ColourIdsFollowTheElementCategories) {
    for (size_t j = 0; j < kGridRows * kGridColumns; ++j) {
        const LayoutRow& row = kTableLayout[j];
        if (KindOf(row) != Kind::Element) continue;
        const int z = *Decimal(row[2]);
        const std::string_view clip = kArabicTextForSound[z - 1][0];
        ASSERT_EQ(clip.substr(0, 3), "Typ") << "element " << z;
        // The digits after the prefix count from 1: "Typ001" gives 1 and so id 0.
        const int categoryId = std::stoi(std::string(clip.substr(3))) - 1;
        const int expected = z == 118 ? 10 : categoryId;
        EXPECT_EQ(*Decimal(row[0]), expected)
            << "element " << z << " (" << kElementsNames[z - 1][5] << ") at " << Where(j);
    }
}

TEST(TableLayoutTest, PaletteIsOpaqueAndEveryColourDistinct) {
    std::set<PaletteColor> distinct;
    for (size_t id = 0; id < kPaletteSize; ++id) {
        EXPECT_EQ(kTablePalette[id][3], 255) << "colour id " << id << " is not opaque";
        // Alpha is required to be 255 just above, so distinct entries have to differ in red, green
        // or blue.
        EXPECT_TRUE(distinct.insert(kTablePalette[id]).second) << "colour id " << id << " repeats";
    }
}

}  // namespace
}  // namespace ptable
