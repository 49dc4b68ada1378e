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
// with their counts, the electrons of each occupied shell, innermost first,
// and the facts panel's rows (atomic weight with its unit, group, period,
// block), each under its heading. An element of no group has no group row:
// the panel's dash says nothing when read out.
std::string AtomViewSummary(int atomIndex, int language);

}  // namespace ptable
