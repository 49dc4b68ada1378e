// Where the arrow keys, Home and End take the focus over the element cells.
#include <gtest/gtest.h>

#include <string>

#include "app/table/CellFocus.h"

namespace {

using ptable::CellMove;
using ptable::GridPlace;
using ptable::MoveCellFocus;

// Elements by atomic number, so a case reads as the table does.
GridPlace At(int atomicNumber) {
    auto p = ptable::PlaceOfElement(atomicNumber);
    EXPECT_TRUE(p) << "no place for " << atomicNumber;
    return p.value_or(GridPlace{});
}

const char* MoveName(CellMove m) {
    switch (m) {
        case CellMove::Left:
            return "Left";
        case CellMove::Right:
            return "Right";
        case CellMove::Up:
            return "Up";
        case CellMove::Down:
            return "Down";
        case CellMove::RowStart:
            return "Home";
        case CellMove::RowEnd:
            return "End";
    }
    return "?";
}

TEST(CellFocusTest, MovesOverElementCellsOnly) {
    struct Case {
        int from;
        CellMove move;
        int to;
    } cases[] = {
        {26, CellMove::Right, 27},     // Fe to Co
        {26, CellMove::Left, 25},      // Fe to Mn
        {1, CellMove::Right, 2},       // H over the empty places to He
        {2, CellMove::Left, 1},        // and back
        {4, CellMove::Right, 5},       // Be over the gap to B
        {2, CellMove::Right, 3},       // He at the row's end into the next row: Li
        {3, CellMove::Left, 2},        // Li back to the previous row's last: He
        {56, CellMove::Right, 72},     // Ba past the 57-71 placeholder to Hf
        {72, CellMove::Left, 56},      // and back
        {118, CellMove::Right, 57},    // Og into the lanthanides' first: La
        {103, CellMove::Right, 1},     // the table's last wraps to its first
        {1, CellMove::Left, 103},      // and its first to its last
        {1, CellMove::Down, 3},        // H down to Li
        {2, CellMove::Down, 10},       // He down to Ne
        {5, CellMove::Up, 2},          // B: nothing above, the nearest is He
        {21, CellMove::Up, 12},        // Sc: nothing above, the nearest is Mg
        {39, CellMove::Down, 72},      // Y over the placeholder: Ba and Hf tie, Hf
        {55, CellMove::Down, 87},      // Cs to Fr
        {87, CellMove::Down, 57},      // Fr to the nearest lanthanide, La
        {71, CellMove::Down, 103},     // Lu to Lr
        {1, CellMove::Up, 1},          // at the top the focus stays
        {103, CellMove::Down, 103},    // at the bottom too
        {26, CellMove::RowStart, 19},  // Fe: Home to K
        {26, CellMove::RowEnd, 36},    // End to Kr
        {1, CellMove::RowEnd, 2},      // H: End to He
        {63, CellMove::RowStart, 57},  // Eu: Home to La, not an empty place
        {63, CellMove::RowEnd, 71},    // End to Lu
    };
    for (const auto& c : cases) {
        const GridPlace got = MoveCellFocus(At(c.from), c.move);
        EXPECT_EQ(ptable::AtomicNumberAt(got), c.to)
            << MoveName(c.move) << " from " << c.from << " reached row " << got.row << " column "
            << got.column;
    }
}

TEST(CellFocusTest, EveryMoveFromEveryElementLandsOnAnElement) {
    const CellMove moves[] = {CellMove::Left, CellMove::Right,    CellMove::Up,
                              CellMove::Down, CellMove::RowStart, CellMove::RowEnd};
    for (int n = 1; n <= 118; ++n)
        for (CellMove m : moves)
            EXPECT_TRUE(ptable::IsElementPlace(MoveCellFocus(At(n), m)))
                << MoveName(m) << " from " << n;
    // Right from hydrogen visits all 118 elements once before it is back.
    GridPlace p = At(1);
    int steps = 0;
    do {
        p = MoveCellFocus(p, CellMove::Right);
        ++steps;
    } while (!(p == At(1)) && steps < 200);
    EXPECT_EQ(steps, 118);
}

TEST(CellFocusTest, PlaceholdersAndEmptyPlacesAreNoElements) {
    EXPECT_FALSE(ptable::IsElementPlace({0, 1}));  // empty
    EXPECT_FALSE(ptable::IsElementPlace({5, 2}));  // 57-71
    EXPECT_FALSE(ptable::IsElementPlace({6, 2}));  // 89-103
    EXPECT_FALSE(ptable::IsElementPlace({9, 0}));  // off the grid
    EXPECT_FALSE(ptable::AtomicNumberAt({5, 2}));
    EXPECT_FALSE(ptable::PlaceOfElement(0));
    EXPECT_FALSE(ptable::PlaceOfElement(119));
}

}  // namespace
