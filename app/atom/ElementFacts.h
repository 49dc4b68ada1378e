// Facts about an element beyond what the atom view's texts of the element
// tables show: where it stands in the table (period, group, block) and its
// atomic weight as the tables list it. The place comes from the table's
// layout data, so the facts and the grid can never disagree.
#pragma once

#include <optional>
#include <string_view>

namespace ptable {

struct ElementFacts {
    int atomicNumber = 0;
    int period = 0;            // 1 to 7
    std::optional<int> group;  // 1 to 18; none in the lanthanide and actinide rows
    char block = 's';          // 's', 'p', 'd' or 'f'
    std::string_view weight;   // as listed, in unified atomic mass units ("55.8", "294")
};

// Facts of the element with this atom index (0 to 117); throws std::out_of_range otherwise.
ElementFacts FactsOf(int atomIndex);

}  // namespace ptable
