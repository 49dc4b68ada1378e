// Period, group, block and weight of an element, from its place in the table.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/atom/ElementFacts.h"

namespace ptable {
namespace {

// Each row sits at a block or period edge, or just past one: 57 and 71 end the f block with no
// group, and 72 resumes the d block in group 4.
TEST(ElementFactsTest, PlaceAndWeightOfElementsAcrossTheTable) {
    struct Case {
        int z;
        const char* weight;
        std::optional<int> group;
        int period;
        char block;
    } cases[] = {
        {1, "1", 1, 1, 's'},       {2, "4", 18, 1, 's'},      {3, "6.9", 1, 2, 's'},
        {5, "10.8", 13, 2, 'p'},   {21, "44.9", 3, 4, 'd'},   {26, "55.8", 8, 4, 'd'},
        {30, "65.4", 12, 4, 'd'},  {31, "69.7", 13, 4, 'p'},  {56, "137.3", 2, 6, 's'},
        {57, "138.9", {}, 6, 'f'}, {71, "174.9", {}, 6, 'f'}, {72, "178.5", 4, 6, 'd'},
        {89, "227", {}, 7, 'f'},   {103, "262", {}, 7, 'f'},  {104, "261", 4, 7, 'd'},
        {118, "294", 18, 7, 'p'},
    };
    for (const auto& c : cases) {
        // Cases are written by atomic number while FactsOf takes a zero-based index, so iron, 26,
        // is asked for as 25.
        ElementFacts f = FactsOf(c.z - 1);
        EXPECT_EQ(f.atomicNumber, c.z);
        EXPECT_EQ(f.weight, c.weight) << c.z;
        EXPECT_EQ(f.group, c.group) << c.z;
        EXPECT_EQ(f.period, c.period) << c.z;
        EXPECT_EQ(f.block, c.block) << c.z;
    }
}

TEST(ElementFactsTest, EveryElementHasAPlaceAndIndexesOutsideTheTableThrow) {
    // Periods index this array directly, so slot 0 must stay empty: the expected counts already
    // sum to 118, and a stray period 0 would leave one short.
    int perPeriod[8] = {};
    for (int i = 0; i < 118; ++i) ++perPeriod[FactsOf(i).period];
    // 2, 8, 8, 18, 18, 32, 32: the lengths of the periods.
    EXPECT_EQ((std::vector<int>(perPeriod + 1, perPeriod + 8)),
              (std::vector<int>{2, 8, 8, 18, 18, 32, 32}));
    // These are the nearest indexes on either side of the valid range 0 to 117.
    EXPECT_THROW(FactsOf(-1), std::out_of_range);
    EXPECT_THROW(FactsOf(118), std::out_of_range);
}

}  // namespace
}  // namespace ptable
