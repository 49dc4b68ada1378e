// What a screen reader says about an element, composed from the element
// tables in one interface language: Arabic in logical order, unshaped, as a
// reader wants it (the screen's shaped text is for drawing only).
#pragma once

#include <string>

namespace ptable {

// Name, symbol, atomic number and category of the element of `atomIndex`
// (atomic number - 1): the cell under the keyboard focus.
std::string ElementSummary(int atomIndex, int language);

// The summary, then the atom view's figures: protons, neutrons and electrons
// with their counts, and the electrons of each occupied shell, innermost first.
std::string AtomViewSummary(int atomIndex, int language);

}  // namespace ptable
