// What the table's colours mean: the colour-blind palette beside the default
// one, a shape per category for those who cannot rely on colour at all, and
// the entries of the colour key, worked out from what the cells show.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "app/table/TableLayout.h"

namespace ptable {

inline constexpr int kCategoryCount = 10;  // "Typ001" to "Typ010" of the element tables

enum class TablePalette { Standard, ColorBlind };

// One colour per category (index = category - 1), chosen so that every two
// stay at least 10 apart in CIEDE2000 under deuteranopia, protanopia and
// tritanopia as well as normal vision. Oganesson takes its category's colour
// here: a colour of its own would be one more to tell apart.
extern const std::array<PaletteColor, kCategoryCount> kColorBlindPalette;

// A shape per category (index = category - 1), drawn on the cells and in the
// key in colour-blind mode. Shapes need no translation.
extern const std::array<std::string_view, kCategoryCount> kCategoryCues;

// The category (1 to 10) of an element, by atomic number 1 to 118.
int CategoryOf(int atomicNumber);
// The category of the cells that carry a colour id of the layout; 0 for an id no cell carries.
int CategoryOfColorId(int colorId);

// The colour a cell with this colour id takes in the palette.
PaletteColor CellColor(int colorId, TablePalette palette);

// One entry of the key: a colour as the cells show it, and which elements
// carry it. In the default palette oganesson's colour of its own is an entry
// of its own, with its symbol, since its category shares another colour.
struct KeyEntry {
    PaletteColor color{};
    int category = 0;             // 1 to 10: the category text the entry shows
    std::vector<int> elements;    // atomic numbers of the cells of this colour
    bool partOfCategory = false;  // the category's other elements carry another colour
    std::vector<int> colorIds;    // the layout's colour ids drawn in this colour
};

// In the order of the categories, each colour the table uses once.
std::vector<KeyEntry> KeyEntries(TablePalette palette);

}  // namespace ptable
