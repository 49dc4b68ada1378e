/*
 * Moves the keyboard focus and translates between grid places and atomic numbers by scanning
 * kTableLayout, a flat list stored row by row. Nothing is cached or changed, so each answer
 * depends only on the arguments and the layout data. The moves and the number lookups share one
 * test, IsElementPlace, which decides what may take the focus.
 */
#include "app/table/CellFocus.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "app/table/TableLayout.h"

namespace ptable {

namespace {

// Does no range check, so the place must have passed Inside first. With 18 columns, row 3, column
// 7 is entry 3 * 18 + 7 = 61.
const LayoutRow& DataAt(GridPlace p) {
    return kTableLayout[static_cast<std::size_t>(p.row * kGridColumns + p.column)];
}

bool Inside(GridPlace p) {
    return p.row >= 0 && p.row < kGridRows && p.column >= 0 && p.column < kGridColumns;
}

// The row's first (step +1) or last (step -1) element place; rows 0 to 8 all have one.
GridPlace RowEdge(int row, int step) {
    for (int c = step > 0 ? 0 : kGridColumns - 1; c >= 0 && c < kGridColumns; c += step)
        if (IsElementPlace({row, c})) return {row, c};
    return {row, 0};
}

// The next element place along the rows in reading order of the data.
GridPlace Step(GridPlace from, int step) {
    GridPlace p = from;
    // The bound is one full lap of the grid, so the search ends even if no other place holds an
    // element.
    for (int n = 0; n < kGridRows * kGridColumns; ++n) {
        p.column += step;
        if (p.column >= kGridColumns) {
            p.column = 0;
            p.row = (p.row + 1) % kGridRows;
        } else if (p.column < 0) {
            p.column = kGridColumns - 1;
            // kGridRows is added first because % keeps the sign of a negative number in C++: from
            // row 0 this gives (0 + 9 - 1) % 9 = 8, the bottom row.
            p.row = (p.row + kGridRows - 1) % kGridRows;
        }
        if (IsElementPlace(p)) return p;
    }
    return from;
}

// The element of `row` nearest to `column`, the right-hand one on a tie.
std::optional<GridPlace> NearestInRow(int row, int column) {
    std::optional<GridPlace> best;
    for (int c = 0; c < kGridColumns; ++c) {
        if (!IsElementPlace({row, c})) continue;
        // The <= lets a later column win a tie: for column 5 with elements at 3 and 7, both 2
        // away, 7 replaces 3.
        if (!best || std::abs(c - column) <= std::abs(best->column - column)) best = {row, c};
    }
    return best;
}

// The column is measured from the current place and not remembered, so Down followed by Up may end
// on a different cell.
GridPlace Vertical(GridPlace from, int step) {
    for (int r = from.row + step; r >= 0 && r < kGridRows; r += step)
        if (auto p = NearestInRow(r, from.column)) return *p;
    return from;
}

}  // namespace

bool IsElementPlace(GridPlace p) {
    // Has to come before DataAt, which would index outside the layout.
    if (!Inside(p)) return false;
    const LayoutRow& row = DataAt(p);
    return row[1] != kEmptyMark && row[1] != kPlaceholderMark;
}

std::optional<int> AtomicNumberAt(GridPlace p) {
    if (!IsElementPlace(p)) return std::nullopt;
    const std::string_view text = DataAt(p)[2];
    int n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text must be a number; a partial read such as 57 out of "57-71" counts as none.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

// An empty optional never equals an int, so places without an element cannot match, whatever
// number is asked for.
std::optional<GridPlace> PlaceOfElement(int atomicNumber) {
    for (int r = 0; r < kGridRows; ++r)
        for (int c = 0; c < kGridColumns; ++c)
            if (AtomicNumberAt({r, c}) == atomicNumber) return GridPlace{r, c};
    return std::nullopt;
}

GridPlace MoveCellFocus(GridPlace from, CellMove move) {
    switch (move) {
        case CellMove::Left:
            return Step(from, -1);
        case CellMove::Right:
            return Step(from, +1);
        case CellMove::Up:
            return Vertical(from, -1);
        case CellMove::Down:
            return Vertical(from, +1);
        case CellMove::RowStart:
            return RowEdge(from.row, +1);
        case CellMove::RowEnd:
            return RowEdge(from.row, -1);
    }
    // Reached only by a value outside the six enumerators; the focus then stays.
    return from;
}

}  // namespace ptable
