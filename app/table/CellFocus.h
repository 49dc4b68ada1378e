// Keyboard focus over the element cells of the table: where an arrow key,
// Home or End takes it. Only element cells take the focus; empty places and
// the two series placeholders (which open nothing) are passed over. Plain
// functions over the layout data, so tests reach every edge without a scene.
#pragma once

#include <optional>

namespace ptable {

struct GridPlace {
    int row = 0;     // 0 to 8
    int column = 0;  // 0 to 17
    bool operator==(const GridPlace&) const = default;
};

enum class CellMove { Left, Right, Up, Down, RowStart, RowEnd };

// Whether the place holds an element, as the layout data says.
bool IsElementPlace(GridPlace place);

// The atomic number at an element place; none elsewhere.
std::optional<int> AtomicNumberAt(GridPlace place);

// The element place of an atomic number (1 to 118); none for any other number.
std::optional<GridPlace> PlaceOfElement(int atomicNumber);

// Where `move` takes the focus from the element place `from`, on the table
// as drawn (left is left in every language):
// - Left and Right step to the neighbouring element of the row; past the
//   row's last element Right goes on at the next row's first, and Left
//   before the first goes back to the previous row's last; the table's last
//   element wraps to its first and back.
// - Up and Down go to the nearest row above or below that has an element
//   in that column or, failing that, the element nearest to the column
//   (the right-hand one on a tie); at the top or bottom row the focus stays.
// - RowStart and RowEnd go to the row's first and last element.
GridPlace MoveCellFocus(GridPlace from, CellMove move);

}  // namespace ptable
