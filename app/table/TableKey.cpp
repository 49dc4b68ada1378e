#include "app/table/TableKey.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/atom/ElementTables.h"

namespace ptable {

// clang-format off
// Index = category - 1. Close to the default palette's hues where the
// deficiencies allow; checked by tests/app/table/TableKeyTest.cpp.
const std::array<PaletteColor, kCategoryCount> kColorBlindPalette = {{
    {133, 238, 158, 255},  //  1 diatomic nonmetal: light green
    { 59, 175, 168, 255},  //  2 noble gas: teal
    {204,  30,  91, 255},  //  3 alkali metal: crimson
    {227, 166,  35, 255},  //  4 alkaline earth metal: amber
    {147, 128,   0, 255},  //  5 metalloid: olive
    {255, 253,   6, 255},  //  6 halogen: yellow
    {216, 229, 221, 255},  //  7 post-transition metal: pale grey
    {230, 202, 244, 255},  //  8 transition metal: pale lilac
    {237,  89, 242, 255},  //  9 lanthanide: magenta
    {163,   8, 160, 255},  // 10 actinide: purple
}};

const std::array<std::string_view, kCategoryCount> kCategoryCues = {
    "\u25CF",  //  1 ● diatomic nonmetal
    "\u25CB",  //  2 ○ noble gas
    "\u25B2",  //  3 ▲ alkali metal
    "\u25BC",  //  4 ▼ alkaline earth metal
    "\u25C6",  //  5 ◆ metalloid
    "\u271A",  //  6 ✚ halogen
    "\u25A0",  //  7 ■ post-transition metal
    "\u25A1",  //  8 □ transition metal
    "\u2605",  //  9 ★ lanthanide
    "\u2716",  // 10 ✖ actinide
};
// clang-format on

namespace {

int Decimal(std::string_view text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size())
        throw std::logic_error("not a number in the tables: '" + std::string(text) + "'");
    return v;
}

bool IsElementRow(const LayoutRow& row) {
    return row[0] != kEmptyMark && row[1] != kPlaceholderMark;
}

}  // namespace

int CategoryOf(int atomicNumber) {
    // The category clip name "Typ001" to "Typ010" carries the category's number.
    std::string_view clip = kArabicTextForSound.at(static_cast<size_t>(atomicNumber - 1))[0];
    return Decimal(clip.substr(3));
}

int CategoryOfColorId(int colorId) {
    // The category of each colour id's first element cell, found once: the
    // table's start asks for every cell's, and the colour-blind key again.
    static const std::vector<int> categories = [] {
        std::vector<int> found;
        for (size_t i = 0; i + 1 < kLayoutRowCount; ++i) {
            const LayoutRow& row = kTableLayout[i];
            if (!IsElementRow(row)) continue;
            const int id = Decimal(row[0]);
            if (id < 0) continue;
            if (found.size() <= static_cast<size_t>(id)) found.resize(static_cast<size_t>(id) + 1);
            if (found[static_cast<size_t>(id)] == 0)
                found[static_cast<size_t>(id)] = CategoryOf(Decimal(row[2]));
        }
        return found;
    }();
    if (colorId < 0 || static_cast<size_t>(colorId) >= categories.size()) return 0;
    return categories[static_cast<size_t>(colorId)];
}

PaletteColor CellColor(int colorId, TablePalette palette) {
    if (palette == TablePalette::Standard) return kTablePalette.at(static_cast<size_t>(colorId));
    int category = CategoryOfColorId(colorId);
    if (category < 1)
        throw std::out_of_range("no cell carries colour id " + std::to_string(colorId));
    return kColorBlindPalette[static_cast<size_t>(category - 1)];
}

std::vector<KeyEntry> KeyEntries(TablePalette palette) {
    std::vector<KeyEntry> entries;
    std::array<int, kCategoryCount + 1> cellsOfCategory{};
    for (size_t i = 0; i + 1 < kLayoutRowCount; ++i) {
        const LayoutRow& row = kTableLayout[i];
        if (!IsElementRow(row)) continue;
        int id = Decimal(row[0]);
        int z = Decimal(row[2]);
        int category = CategoryOf(z);
        ++cellsOfCategory[static_cast<size_t>(category)];
        PaletteColor color = CellColor(id, palette);
        auto it = std::find_if(entries.begin(), entries.end(), [&](const KeyEntry& e) {
            return e.color == color && e.category == category;
        });
        if (it == entries.end()) {
            entries.push_back({color, category, {}, false, {}});
            it = entries.end() - 1;
        }
        it->elements.push_back(z);
        if (std::find(it->colorIds.begin(), it->colorIds.end(), id) == it->colorIds.end())
            it->colorIds.push_back(id);
    }
    for (auto& e : entries) {
        std::sort(e.elements.begin(), e.elements.end());
        e.partOfCategory =
            static_cast<int>(e.elements.size()) < cellsOfCategory[static_cast<size_t>(e.category)];
    }
    // By category; of a category drawn in two colours, the larger share first.
    std::stable_sort(entries.begin(), entries.end(), [](const KeyEntry& a, const KeyEntry& b) {
        if (a.category != b.category) return a.category < b.category;
        return a.elements.size() > b.elements.size();
    });
    return entries;
}

}  // namespace ptable
