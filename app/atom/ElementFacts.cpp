#include "app/atom/ElementFacts.h"

#include <stdexcept>
#include <string>

#include "app/atom/ElementTables.h"
#include "app/table/TableLayout.h"

namespace ptable {

namespace {

// The layout's two rows below the main table hold the lanthanides and actinides,
// which belong to periods 6 and 7.
constexpr int kFirstSeriesRow = 7;
constexpr int kSeriesFirstPeriod = 6;

// The blocks across the columns of the main table: two s columns, ten d, six p.
char BlockOfColumn(int column) {
    return column < 2 ? 's' : column < 12 ? 'd' : 'p';
}

}  // namespace

ElementFacts FactsOf(int atomIndex) {
    if (atomIndex < 0 || atomIndex >= static_cast<int>(kElementCount))
        throw std::out_of_range("no element with atom index " + std::to_string(atomIndex));
    std::string number = std::to_string(atomIndex + 1);
    for (size_t i = 0; i + 1 < kLayoutRowCount; ++i) {
        const LayoutRow& row = kTableLayout[i];
        if (row[0] == kEmptyMark || row[1] == kPlaceholderMark || row[2] != number) continue;
        int gridRow = static_cast<int>(i) / kGridColumns;
        int column = static_cast<int>(i) % kGridColumns;
        ElementFacts f;
        f.atomicNumber = atomIndex + 1;
        f.weight = kArabicTextForSound[static_cast<size_t>(atomIndex)][1];
        if (gridRow >= kFirstSeriesRow) {
            f.period = kSeriesFirstPeriod + (gridRow - kFirstSeriesRow);
            f.block = 'f';
        } else {
            f.period = gridRow + 1;
            f.group = column + 1;
            // The first period has only the 1s shell: helium stands with the
            // noble gases but fills an s shell.
            f.block = f.period == 1 ? 's' : BlockOfColumn(column);
        }
        return f;
    }
    throw std::logic_error("element " + number + " has no cell in the layout");
}

}  // namespace ptable
